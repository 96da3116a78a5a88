#pragma once

#include <QTranslator>

namespace zelk {

// Qt's own texts (the file dialog, the edits' context menus, standard buttons) in the
// desktop's languages while this exists, as the desktop's other programs show them.
// The program's own texts follow its language setting alone. Where Qt has no
// translation for those languages, its texts stay English.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};

}  // namespace zelk
