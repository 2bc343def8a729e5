#pragma once

#include <QString>
#include <QStringList>

namespace plenora::platform::ui {

// Registers the typeface files that ship with the program.
class FontLoader {
public:
    // Registers every font file (.woff2, .woff, .ttf, .otf) of the folder with the application
    // and gives the families they brought. A file that cannot be read is reported with a debug
    // line and skipped. Files already registered by an earlier call are not registered twice.
    static QStringList registerFolder(const QString& folder);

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
