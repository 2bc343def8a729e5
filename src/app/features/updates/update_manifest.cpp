/*
 * Turns the update manifest's JSON into an UpdateManifest, and derives a build number from a
 * version string and a savable installer name from the manifest's file name. parse checks nesting
 * depth on the raw bytes, decodes, and hands the value to fromJson. fromJson reads every key
 * through field, so a missing key and a JSON null both take the default, while a present key of
 * the wrong type throws ManifestFormatError. The nested "windows" object is read by releaseField
 * with the same helpers.
 */
#include "features/updates/update_manifest.h"

#include "platform/system/bounded_json.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace plenora {

namespace {

// Treats an absent key and an explicit null alike, so every caller has one check for "use the
// default".
const nlohmann::json* field(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

QString textField(const nlohmann::json& object, const char* key, const QString& fallback)
{
    const nlohmann::json* v = field(object, key);
    if (!v) {
        return fallback;
    }
    if (!v->is_string()) {
        throw ManifestFormatError(std::string("\"") + key + "\" is not a text");
    }
    return QString::fromStdString(v->get<std::string>());
}

qint64 buildField(const nlohmann::json& object)
{
    const nlohmann::json* v = field(object, "build");
    if (!v) {
        return 0;
    }
    // is_number_integer is also true for unsigned values, hence the exclusion; the parser stores
    // non-negative integers as unsigned, so an ordinary build such as 42 takes the next branch.
    if (v->is_number_integer() && !v->is_number_unsigned()) {
        return v->get<std::int64_t>();
    }
    if (v->is_number_unsigned()) {
        const std::uint64_t u = v->get<std::uint64_t>();
        // Anything above 9223372036854775807 would not fit in qint64, so it is refused rather than
        // cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            throw ManifestFormatError("\"build\" is out of range");
        }
        return static_cast<qint64>(u);
    }
    if (v->is_number_float()) {
        // trunc drops the fraction toward zero: 12.9 becomes 12 and -1.5 becomes -1. NaN and
        // infinities stay non-finite and are refused below.
        const double d = std::trunc(v->get<double>());
        // Doubles reach 2^63 exactly; anything at or beyond it does not fit.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
            throw ManifestFormatError("\"build\" is out of range");
        }
        return static_cast<qint64>(d);
    }
    throw ManifestFormatError("\"build\" is not a number");
}

std::optional<PlatformRelease> releaseField(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* v = field(object, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_object()) {
        throw ManifestFormatError(std::string("\"") + key + "\" is not an object");
    }
    PlatformRelease r;
    r.url = textField(*v, "url", QString());
    // Lower-cased so it can be compared directly with the lower-case hex digest the service
    // computes from the download.
    r.sha256 = textField(*v, "sha256", QString()).toLower();
    r.fileName = textField(*v, "fileName", QStringLiteral("update.bin"));
    return r;
}

}  // namespace

UpdateManifest UpdateManifest::fromJson(const nlohmann::json& value)
{
    if (!value.is_object()) {
        throw ManifestFormatError("the manifest is not an object");
    }
    UpdateManifest m;
    m.version = textField(value, "version", QStringLiteral("0.0.0"));
    m.build = buildField(value);
    // Unlike version, the notes stay empty (nullopt) when missing or null, with no fallback text.
    if (const nlohmann::json* notes = field(value, "releaseNotes")) {
        if (!notes->is_string()) {
            throw ManifestFormatError("\"releaseNotes\" is not a text");
        }
        m.releaseNotes = QString::fromStdString(notes->get<std::string>());
    }
    m.windows = releaseField(value, "windows");
    (void)releaseField(value, "android");  // checked, not used here
    return m;
}

UpdateManifest UpdateManifest::parse(const QByteArray& body)
{
    nlohmann::json value;
    // Depth is checked before decoding, so a deeply nested body is refused without being built
    // into a value.
    if (!platform::jsonDepthWithin(std::string_view(body.constData(), size_t(body.size())))) {
        throw ManifestFormatError("nested too deep");
    }
    try {
        value = nlohmann::json::parse(body.begin(), body.end());
    } catch (const nlohmann::json::exception& e) {
        // Decoding errors are rethrown as ManifestFormatError, so callers catch a single error
        // type for every bad manifest.
        throw ManifestFormatError(e.what());
    }
    return fromJson(value);
}

qint64 buildNumberOf(const QString& version)
{
    // The first "+" splits the string: "1.0.0+7" gives part "7", while "1.0+2+3" gives "2+3",
    // which fails the digit check and yields 0.
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    if (plus < 0) {
        return 0;
    }
    const QString part = version.mid(plus + 1);
    // Digits only: toLongLong would also take a sign or blanks around them.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(part).hasMatch()) {
        return 0;
    }
    bool ok = false;
    // ok is false when the digits overflow qint64 (e.g. twenty nines), which also gives 0.
    const qint64 n = part.toLongLong(&ok, 10);
    return ok ? n : 0;
}

QString installerFileName(const QString& fileName)
{
    const QString fallback = QStringLiteral("update.bin");
    // lastIndexOf returns -1 when a slash is absent, so cut + 1 is 0 and the whole name is kept;
    // "dir\\a/b.exe" cuts at the later separator and gives "b.exe".
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString name = fileName.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return fallback;
    }
    for (const QChar c : name) {
        // The colon in this set also refuses drive and stream forms such as "C:x" or "a.exe:s".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("<>:\"|?*").contains(c)) {
            return fallback;
        }
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) {
        return fallback;
    }
    // Matches a device name alone or followed by optional blanks and an extension, so "nul.txt"
    // and "CON .log" both fall back.
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³])( *\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch()) {
        return fallback;
    }
    return name;
}

}  // namespace plenora
