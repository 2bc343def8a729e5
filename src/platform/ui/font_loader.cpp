#include "platform/ui/font_loader.h"

#include "platform/system/debug_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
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
    // "<name> <size>pt", the size whole or with decimals and the name ending in a letter other
    // than a space: the name alone. Read by hand, as it is asked for every registered family at
    // start-up (a regular expression is compiled on its first use).
    const QLatin1StringView unit("pt");
    if (!family.endsWith(unit)) {
        return family;
    }
    const qsizetype end = family.size() - unit.size();
    const auto digitsBefore = [&family](qsizetype at) {
        while (at > 0 && family[at - 1].isDigit()) {
            --at;
        }
        return at;
    };
    qsizetype at = digitsBefore(end);
    if (at == end) {
        return family;
    }
    if (at > 0 && family[at - 1] == QLatin1Char('.')) {
        const qsizetype whole = digitsBefore(at - 1);
        if (whole == at - 1) {
            return family;
        }
        at = whole;
    }
    qsizetype name = at;
    while (name > 0 && family[name - 1].isSpace()) {
        --name;
    }
    return name == at || name == 0 ? family : family.left(name);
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
    const QString known[] = {QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"),
                             QStringLiteral("Apple Color Emoji")};
    // The first one installed under its own name is the answer the look-ups below give first as
    // well; finding it in the list of families spares fontconfig's substitution of each name.
    if (QFontDatabase::families().contains(known[0], Qt::CaseInsensitive)) {
        return known[0];
    }
    for (const QString& family : known) {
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
