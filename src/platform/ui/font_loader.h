#pragma once

#include <QString>
#include <QSet>
#include <QStringList>

#include <functional>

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
    // The same for the files whose names `which` accepts; the others are left for a later call.
    static QStringList registerFolder(const QString& folder, const std::function<bool(const QString&)>& which);

    // Removes every registered font file from the application (tests of the registration).
    static void removeAll();

    // Whether a file is the extended Latin subset of a face whose basic Latin file is present.
    static bool shadowedSubset(const QString& fileName, const QSet<QString>& present);

    // Some faces name their family with an optical size ("DM Sans 9pt"); this makes the plain
    // family name ("DM Sans") find them. Runs over every registered family; registerFolder
    // calls it.
    static void aliasOpticalSizeFamilies();

    // The plain family of a family name with an optical-size suffix, else the name itself.
    static QString baseFamily(const QString& family);

    // The colour emoji face of the system: the first installed of the known ones ("Noto Color
    // Emoji", "Segoe UI Emoji", "Apple Color Emoji"); empty when none is installed.
    static QString colourEmojiFamily();

    // Makes the colour emoji face the first fallback of each family: a character that the family
    // lacks is looked up there before the system's fallbacks. An emoji without its presentation
    // selector ("☕") then draws in colour rather than from a plain symbol face, and every part of
    // a joined sequence ("🧘‍♀️") comes from the emoji face, which joins them into one glyph.
    // Characters the family has keep its own face. A family that is not installed gets nothing
    // (its substitute would then stand in for all of its text). registerFolder calls this for
    // the families it registers.
    static void preferColourEmoji(const QStringList& families);

    // The folder of the shipped typefaces: data/lumen_assets/fonts beside the running program.
    static QString defaultFolder();
};

}  // namespace plenora::platform::ui
