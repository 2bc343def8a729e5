/*
 * Looks for Qt's Spanish qtbase catalogue in Qt's translations folder, then beside the executable,
 * and installs the first one found. A translator with a fixed object name marks the install, so
 * each application gets it at most once.
 */
#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plenora::platform::ui {

QStringList QtTranslations::searchFolders()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The application directory requires an application instance; without one, only Qt's own
    // folder is searched.
    if (QCoreApplication::instance()) {
        folders.append(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")));
    }
    return folders;
}

bool QtTranslations::installSpanish(QCoreApplication* app)
{
    if (!app) {
        return false;
    }
    const QString name = QStringLiteral("plenoraQtSpanish");
    // A direct child translator with this name means an earlier call succeeded, so the catalogue
    // is not loaded again.
    if (app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
        return true;
    }
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    for (const QString& folder : searchFolders()) {
        if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    // When no folder holds the catalogue, the translator is discarded, so a later call searches
    // again.
    delete translator;
    return false;
}

}  // namespace plenora::platform::ui
