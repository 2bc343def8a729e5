#include "support/test_env.h"

#include "platform/ui/font_loader.h"
#include "platform/ui/icon_loader.h"

#include <QDir>

#include <cstdlib>

namespace plenora::test {

QString dataDir()
{
    const char* out = std::getenv("PLENORA_TEST_DATA");
    if (!out || !*out) {
        return {};
    }
    return QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("data"));
}

void loadAppFonts()
{
    const QString dir = dataDir();
    if (dir.isEmpty()) {
        return;
    }
    // The app's own loader: it registers each face from one file (see FontLoader) and makes
    // the plain family names find the faces that carry an optical size in theirs.
    platform::ui::FontLoader::registerFolder(QDir(dir).filePath(QStringLiteral("lumen_assets/fonts")));
    platform::ui::IconLoader::setFolder(QDir(dir).filePath(QStringLiteral("lumen_assets/icons")));
}

}  // namespace plenora::test
