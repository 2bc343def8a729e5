/*
 * Resolves each folder in three steps: a test override checked under a shared mutex, then
 * QStandardPaths, then a fixed path under the home folder. The overrides live in one static struct
 * with one field per folder, and an empty field means no override is set. The application-support
 * and cache paths get a "<company>/<product>" subfolder built from the build's version header.
 * None of the folders is created here.
 */
#include "platform/system/folders.h"

#include "plenora_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace plenora::platform {

namespace {
// One path per folder; an empty string means the real location is used.
struct Overrides {
    QString documents;
    QString appSupport;
    QString executableDir;
    QString pictures;
    QString cache;
};
QMutex& mutex()
{
    static QMutex m;
    return m;
}
Overrides& overrides()
{
    static Overrides o;
    return o;
}
}  // namespace

QString Folders::documents()
{
    {
        // The lock covers only the override check; the system lookup runs after it is released.
        QMutexLocker lock(&mutex());
        if (!overrides().documents.isEmpty()) {
            return overrides().documents;
        }
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) {
        dir = QDir::home().filePath(QStringLiteral("Documents"));
    }
    return dir;
}

QString Folders::appSupport()
{
    {
        QMutexLocker lock(&mutex());
        if (!overrides().appSupport.isEmpty()) {
            return overrides().appSupport;
        }
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    }
    // Example: a base of ~/.local/share gives ~/.local/share/<company>/<product>, with both names
    // taken from the build's macros.
    return QDir(base).filePath(QStringLiteral(PLENORA_COMPANY_NAME "/" PLENORA_PRODUCT_NAME));
}

QString Folders::executableDir()
{
    {
        QMutexLocker lock(&mutex());
        if (!overrides().executableDir.isEmpty()) {
            return overrides().executableDir;
        }
    }
    // Where /proc/self/exe exists, its link target is the running executable's real file;
    // elsewhere, such as on Windows, Qt's application folder is used.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) {
        return QFileInfo(self.symLinkTarget()).absolutePath();
    }
    return QCoreApplication::applicationDirPath();
}

QString Folders::pictures()
{
    {
        QMutexLocker lock(&mutex());
        if (!overrides().pictures.isEmpty()) {
            return overrides().pictures;
        }
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (dir.isEmpty()) {
        dir = QDir::home().filePath(QStringLiteral("Pictures"));
    }
    return dir;
}

QString Folders::cache()
{
    {
        QMutexLocker lock(&mutex());
        if (!overrides().cache.isEmpty()) {
            return overrides().cache;
        }
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) {
        base = QDir::home().filePath(QStringLiteral(".cache"));
    }
    // Same company/product subfolder as appSupport, under the cache base instead.
    return QDir(base).filePath(QStringLiteral(PLENORA_COMPANY_NAME "/" PLENORA_PRODUCT_NAME));
}

void Folders::setCacheForTesting(const QString& path)
{
    QMutexLocker lock(&mutex());
    overrides().cache = path;
}

void Folders::setDocumentsForTesting(const QString& path)
{
    QMutexLocker lock(&mutex());
    overrides().documents = path;
}

void Folders::setAppSupportForTesting(const QString& path)
{
    QMutexLocker lock(&mutex());
    overrides().appSupport = path;
}

void Folders::setExecutableDirForTesting(const QString& path)
{
    QMutexLocker lock(&mutex());
    overrides().executableDir = path;
}

void Folders::setPicturesForTesting(const QString& path)
{
    QMutexLocker lock(&mutex());
    overrides().pictures = path;
}

}  // namespace plenora::platform
