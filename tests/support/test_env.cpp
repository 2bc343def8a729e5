#include "support/test_env.h"

#include <QDir>
#include <QFontDatabase>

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
    QDir fonts(QDir(dir).filePath(QStringLiteral("lumen_assets/fonts")));
    for (const QString& name : fonts.entryList({QStringLiteral("*.woff2"), QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
}

}  // namespace plenora::test
