#include "ui/QtTranslations.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zelk {

QtTranslations::QtTranslations() {
    // The desktop's languages in order, each tried as "de_DE", then "de".
    if (!translator_.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    installed_ = QCoreApplication::installTranslator(&translator_);
    // A right-to-left language's translation would mirror the windows; they keep their layout.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QtTranslations::~QtTranslations() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace zelk
