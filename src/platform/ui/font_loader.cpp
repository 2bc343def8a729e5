#include "platform/ui/font_loader.h"

#include "platform/system/debug_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>

namespace plenora::platform::ui {

namespace {
QSet<QString>& registeredFiles()
{
    static QSet<QString> files;
    return files;
}
}  // namespace

bool FontLoader::shadowedSubset(const QString& fileName, const QSet<QString>& present)
{
    static const QLatin1String ext("-latin-ext-");
    const int at = static_cast<int>(fileName.indexOf(ext));
    if (at < 0) {
        return false;
    }
    QString latin = fileName;
    latin.replace(at, ext.size(), QStringLiteral("-latin-"));
    return present.contains(latin);
}

QString FontLoader::baseFamily(const QString& family)
{
    static const QRegularExpression re(QStringLiteral("^(.*\\S)\\s+\\d+(\\.\\d+)?pt$"));
    const auto m = re.match(family);
    return m.hasMatch() ? m.captured(1) : family;
}

void FontLoader::aliasOpticalSizeFamilies()
{
    const QStringList families = QFontDatabase::families();
    const QSet<QString> known(families.begin(), families.end());
    for (const QString& family : families) {
        const QString base = baseFamily(family);
        if (base != family && !known.contains(base) && !QFont::substitutes(base).contains(family)) {
            QFont::insertSubstitution(base, family);
        }
    }
}

QString FontLoader::colourEmojiFamily()
{
    for (const QString& family : {QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"),
                                  QStringLiteral("Apple Color Emoji")}) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    return {};
}

namespace {

// preferColourEmoji, for families either to be looked up or known to be installed (those just
// registered: asking the font database again runs fontconfig's substitution for each name).
void preferColourEmojiIn(const QStringList& families, bool installed)
{
    const QString emoji = FontLoader::colourEmojiFamily();
    if (emoji.isEmpty()) {
        return;
    }
    const auto prefer = [&emoji](const QString& family) {
        if (family.compare(emoji, Qt::CaseInsensitive) != 0 && !QFont::substitutes(family).contains(emoji)) {
            QFont::insertSubstitution(family, emoji);
        }
    };
    for (const QString& family : families) {
        if (!installed && !QFontDatabase::hasFamily(family)) {
            continue;
        }
        prefer(family);
        // The plain name of a face with an optical size finds it through its first substitute.
        const QString base = FontLoader::baseFamily(family);
        if (base != family && QFont::substitutes(base).value(0).compare(family, Qt::CaseInsensitive) == 0) {
            prefer(base);
        }
    }
}

}  // namespace

void FontLoader::preferColourEmoji(const QStringList& families) { preferColourEmojiIn(families, false); }

QStringList FontLoader::registerFolder(const QString& folder) { return registerFolder(folder, {}); }

void FontLoader::removeAll()
{
    QFontDatabase::removeAllApplicationFonts();
    registeredFiles().clear();
}

QStringList FontLoader::registerFolder(const QString& folder, const std::function<bool(const QString&)>& which)
{
    QStringList families;
    const QDir dir(folder);
    // The font files by their endings, any case (a name filter would make a pattern of each).
    QStringList files = dir.entryList(QDir::Files, QDir::Name);
    files.removeIf([](const QString& name) {
        for (const QLatin1StringView ending : {QLatin1StringView(".woff2"), QLatin1StringView(".woff"),
                                               QLatin1StringView(".ttf"), QLatin1StringView(".otf")}) {
            if (name.endsWith(ending, Qt::CaseInsensitive)) {
                return false;
            }
        }
        return true;
    });
    if (files.isEmpty()) {
        debugLog(QStringLiteral("Sin tipografías en ") + folder);
    }
    const QSet<QString> present(files.begin(), files.end());
    for (const QString& name : files) {
        if (shadowedSubset(name, present) || (which && !which(name))) {
            continue;
        }
        const QString path = QFileInfo(dir.filePath(name)).canonicalFilePath();
        if (registeredFiles().contains(path)) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            debugLog(QStringLiteral("No se pudo cargar la tipografía ") + path);
            continue;
        }
        registeredFiles().insert(path);
        for (const QString& f : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(f)) {
                families.append(f);
            }
        }
    }
    aliasOpticalSizeFamilies();
    // The families of the files just registered are installed.
    preferColourEmojiIn(families, true);
    return families;
}

QString FontLoader::defaultFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/lumen_assets/fonts"));
}

}  // namespace plenora::platform::ui
