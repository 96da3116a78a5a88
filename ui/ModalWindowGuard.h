#pragma once

#include <QObject>

namespace zelk {

// Keeps every modal window in sight, dialogs, file dialogs and message boxes alike: a
// minimised modal window would leave the windows it blocks with nothing to answer.
// Qt already asks the window manager for a frame without minimising; a manager that
// minimises such a window all the same gets it shown again at once. Watches the whole
// application from its construction until it goes.
class ModalWindowGuard : public QObject {
public:
    ModalWindowGuard();
    ~ModalWindowGuard() override;
    ModalWindowGuard(const ModalWindowGuard&) = delete;
    ModalWindowGuard& operator=(const ModalWindowGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zelk
