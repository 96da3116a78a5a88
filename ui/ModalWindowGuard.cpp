#include "ui/ModalWindowGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zelk {
namespace {

// Shows the window again, maximised if it was, once the manager is done minimising it;
// the window's own timer goes with the window.
void ShowAgainSoon(QWidget& window) {
    QTimer::singleShot(0, &window, [w = &window] {
        if (!w->isVisible() || !w->isMinimized()) return;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    });
}

}  // namespace

ModalWindowGuard::ModalWindowGuard() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ModalWindowGuard::~ModalWindowGuard() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ModalWindowGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
        auto& window = *static_cast<QWidget*>(watched);
        if (window.isWindow() && window.windowModality() != Qt::NonModal && window.isMinimized()) ShowAgainSoon(window);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelk
