#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace plenora::platform::ui {

// Qt's own texts (the text fields' context menu, the standard dialogs' buttons) in Spanish:
// loads Qt's Spanish translation catalogue and installs it in the application, once. Only the
// texts change; the default locale, and so the way numbers print, stays as it is.
class QtTranslations {
public:
    // Installs the Spanish catalogue; true when it was found (or already installed).
    static bool installSpanish(QCoreApplication* app);
    // The folders searched, in order: Qt's own translations folder, then "translations" next
    // to the program.
    static QStringList searchFolders();
};

}  // namespace plenora::platform::ui
