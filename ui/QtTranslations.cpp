#include "ui/QtTranslations.h"

#include <QGuiApplication>
#include <QLibraryInfo>

namespace zelk {

QtTranslations::QtTranslations() {
    // A translation that is not there leaves the translator empty, and Qt's texts English.
    static_cast<void>(german_.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Set, not left to Qt, so that nothing from the desktop can mirror the windows.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QtTranslations::~QtTranslations() { SetGerman(false); }

void QtTranslations::SetGerman(bool german) {
    if (german == installed_) return;
    if (german)
        installed_ = !german_.isEmpty() && QCoreApplication::installTranslator(&german_);
    else
        installed_ = !QCoreApplication::removeTranslator(&german_);
}

}  // namespace zelk
