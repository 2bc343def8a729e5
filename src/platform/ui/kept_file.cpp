/*
 * Writes a cache file atomically through QSaveFile, unless its folder can't be made or already
 * holds `most` files.
 */
#include "platform/ui/kept_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace plenora::platform::ui {

void keepFile(const QString& file, const QByteArray& bytes, int most)
{
    const QDir folder = QFileInfo(file).dir();
    if (!QDir().mkpath(folder.path()) ||
        (most > 0 && folder.entryList(QDir::Files | QDir::NoDotAndDotDot).size() >= most)) {
        return;
    }
    QSaveFile out(file);
    // After a short or failed write there is no commit, so QSaveFile discards its temporary file
    // and any earlier file stays.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) {
        out.commit();
    }
}

}  // namespace plenora::platform::ui
