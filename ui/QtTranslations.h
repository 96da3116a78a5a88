#pragma once

#include <QTranslator>

namespace zelk {

// Qt's own texts (the file dialogs, the edits' context menus, standard buttons) in the
// program's language: German while German is chosen, English otherwise. The desktop's
// language plays no part, and the windows keep their left-to-right layout. Without
// Qt's German translation on the machine, its texts stay English.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    void SetGerman(bool german);

private:
    QTranslator german_;
    bool installed_ = false;
};

}  // namespace zelk
