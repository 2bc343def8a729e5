#pragma once

#include <QString>
#include <QSet>
#include <QStringList>

namespace plenora::platform::ui {

// Registers the typeface files that ship with the program.
class FontLoader {
public:
    // Registers every font file (.woff2, .woff, .ttf, .otf) of the folder with the application
    // and gives the families they brought. A file that cannot be read is reported with a debug
    // line and skipped. Files already registered by an earlier call are not registered twice.
    // A face shipped as a basic Latin file and an extended Latin file ("x-latin-400-normal" and
    // "x-latin-ext-400-normal") is registered from its basic Latin file alone: both files name
    // the same family and style, Qt keeps one file per family and style, and which one it keeps
    // is not defined; with the extended file it would draw every basic letter in a fallback face.
    static QStringList registerFolder(const QString& folder);

    // Whether a file is the extended Latin subset of a face whose basic Latin file is present.
    static bool shadowedSubset(const QString& fileName, const QSet<QString>& present);

    // Some faces name their family with an optical size ("DM Sans 9pt"); this makes the plain
    // family name ("DM Sans") find them. Runs over every registered family; registerFolder
    // calls it.
    static void aliasOpticalSizeFamilies();

    // The plain family of a family name with an optical-size suffix, else the name itself.
    static QString baseFamily(const QString& family);

    // The folder of the shipped typefaces: data/lumen_assets/fonts beside the running program.
    static QString defaultFolder();
};

}  // namespace plenora::platform::ui
