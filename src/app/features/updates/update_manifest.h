#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace plenora {

// One platform's installer as the update manifest offers it.
struct PlatformRelease {
    QString url;                                    // "" when missing
    QString sha256;                                 // lower-cased; "" when missing
    QString fileName = QStringLiteral("update.bin");

    bool operator==(const PlatformRelease&) const = default;
};

// The update manifest: a JSON object with "version", "build", "releaseNotes", "windows" and
// "android" (read and checked like "windows", then dropped). A key that holds a value of the
// wrong JSON type makes the whole manifest unreadable; a missing or null key takes its default.
struct UpdateManifest {
    QString version = QStringLiteral("0.0.0");
    qint64 build = 0;  // a fractional number counts by its integer part
    std::optional<QString> releaseNotes;
    std::optional<PlatformRelease> windows;

    bool operator==(const UpdateManifest&) const = default;

    // Throws ManifestFormatError when the value is not a manifest.
    static UpdateManifest fromJson(const nlohmann::json& value);
    // Decodes the text first (a decoding error throws as well).
    static UpdateManifest parse(const QByteArray& body);
};

class ManifestFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The build number of a program version: the part after "+" read as a decimal integer, 0 when
// there is no "+" or the part is not a number ("1.0.0+1" is 1).
qint64 buildNumberOf(const QString& version);

// The name under which an installer is saved: the last component of the manifest's file name
// (after its last slash or backslash), or "update.bin" when that cannot be a plain file name of
// its own on every desktop system: empty, "." or "..", with a drive or stream colon, with a
// character Windows refuses in a name or a control character, ending in a dot or a blank, or a
// reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension).
QString installerFileName(const QString& fileName);

}  // namespace plenora
