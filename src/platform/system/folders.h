#pragma once

#include <QString>

namespace plenora::platform {

// The folders the program reads and writes. Each can be pointed elsewhere in tests.
class Folders {
public:
    // The user's documents folder (XDG documents folder, else ~/Documents; the known folder on
    // Windows). Not created here.
    static QString documents();
    // The per-user application-support folder, named from company and product (roaming
    // application data on Windows, the XDG data folder on Linux). Not created here.
    static QString appSupport();
    // The folder of the running executable.
    static QString executableDir();
    // The user's pictures folder (XDG pictures folder, else ~/Pictures; the known folder on
    // Windows). Not created here.
    static QString pictures();
    // The per-user cache folder, named from company and product (local application data on
    // Windows, the XDG cache folder on Linux): files that can be fetched again. Not created here.
    static QString cache();

    // Tests: overrides; an empty path restores the real folder.
    static void setDocumentsForTesting(const QString& path);
    static void setAppSupportForTesting(const QString& path);
    static void setExecutableDirForTesting(const QString& path);
    static void setPicturesForTesting(const QString& path);
    static void setCacheForTesting(const QString& path);
};

}  // namespace plenora::platform
