/*
 * Finds the first local JSON configuration file among a fixed list of candidate paths and copies
 * its string settings into a function-local static record, passing the whole object on to
 * ServiceSettings::applyJson. load awaits candidatePaths, then tries each path in order; a
 * missing, unreadable or oversized file, JSON nested too deep or malformed, or a top level that is
 * not an object is logged and the next path is tried. The accessors read the static record, which
 * stays empty until a load succeeds; resetForTesting clears it and the ServiceSettings state too.
 */
#include "core/config/runtime_config.h"

#include "core/config/service_settings.h"

#include "platform/system/bounded_json.h"
#include "platform/system/debug_log.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plenora {

namespace {

struct Loaded {
    QString googleClientId;
    QString googleClientSecret;
    QString supabaseUrl;
    QString supabaseAnonKey;
    QString updateManifestUrl;
};

Loaded& loaded()
{
    static Loaded l;
    return l;
}

const QString kFileName = QStringLiteral("config.local.json");

// A configuration file holds a few settings; one far larger than this is not read (so it never
// holds up the start) and the next candidate is tried, as for a file that cannot be read.
constexpr qint64 kMaxConfigBytes = 1024 * 1024;

}  // namespace

const QString& RuntimeConfig::googleClientId() { return loaded().googleClientId; }
const QString& RuntimeConfig::googleClientSecret() { return loaded().googleClientSecret; }
const QString& RuntimeConfig::supabaseUrl() { return loaded().supabaseUrl; }
const QString& RuntimeConfig::supabaseAnonKey() { return loaded().supabaseAnonKey; }
const QString& RuntimeConfig::updateManifestUrl() { return loaded().updateManifestUrl; }

void RuntimeConfig::resetForTesting()
{
    loaded() = Loaded{};
    ServiceSettings::resetForTesting();
}

// Yields a value only for a JSON string that is non-empty after trimming; numbers, null or
// whitespace-only text give nullopt, so the caller keeps its current value.
std::optional<QString> RuntimeConfig::str(const nlohmann::json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

QCoro::Task<QStringList> RuntimeConfig::candidatePaths()
{
    // Relative candidates resolve against the working directory: the file itself, then one and two
    // levels up; folder-based ones follow, so an earlier match wins.
    QStringList paths{kFileName, QStringLiteral("..") + QDir::separator() + kFileName,
                      QStringLiteral("..") + QDir::separator() + QStringLiteral("..") + QDir::separator() + kFileName};
    const QString exeDir = platform::Folders::executableDir();
    // An empty folder from the platform helpers skips those candidates instead of adding a bare
    // file name.
    if (!exeDir.isEmpty()) {
        paths.append(QDir::toNativeSeparators(QDir(exeDir).filePath(kFileName)));
        paths.append(QDir::toNativeSeparators(QDir(QDir(exeDir).filePath(QStringLiteral("data"))).filePath(kFileName)));
    }
    const QString support = platform::Folders::appSupport();
    if (!support.isEmpty()) {
        paths.append(QDir::toNativeSeparators(QDir(support).filePath(kFileName)));
    }
    co_return paths;
}

QCoro::Task<void> RuntimeConfig::load()
{
    const QStringList candidates = co_await candidatePaths();
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile()) {
            continue;
        }
        QString error;
        nlohmann::json object;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else if (file.size() > kMaxConfigBytes) {
            error = QStringLiteral("el archivo ocupa %1 bytes; el máximo es %2").arg(file.size()).arg(kMaxConfigBytes);
        } else {
            // Reads at most one byte past the limit, bounding memory even if the file grew after
            // the size check.
            const QByteArray bytes = file.read(kMaxConfigBytes + 1);
            try {
                // Depth is checked on the raw bytes before nlohmann parses them.
                if (!platform::jsonDepthWithin(std::string_view(bytes.constData(), size_t(bytes.size())))) {
                    error = QStringLiteral("JSON anidado a demasiada profundidad");
                } else {
                    object = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
                    if (!object.is_object()) {
                        error = QStringLiteral("el contenido no es un objeto JSON");
                    }
                }
            } catch (const nlohmann::json::parse_error& e) {
                // The parser's message names a byte position, never the file's text.
                error = QStringLiteral("JSON no válido (byte %1)").arg(static_cast<qulonglong>(e.byte));
            } catch (const nlohmann::json::out_of_range&) {
                // A number too large for a double ("1e400") anywhere in the file.
                error = QStringLiteral("JSON con un número fuera de rango");
            } catch (const nlohmann::json::exception& e) {
                // Whatever else the library refuses while reading: reported by its code alone.
                error = QStringLiteral("JSON no válido (error %1)").arg(e.id);
            }
        }
        if (!error.isEmpty()) {
            platform::debugLog(QStringLiteral("Error leyendo ") + path + QStringLiteral(": ") + error);
            continue;
        }
        // A key that is absent or fails str leaves the target untouched, so only present,
        // non-empty strings overwrite the record.
        auto apply = [&object](const char* key, QString& target) {
            if (auto it = object.find(key); it != object.end()) {
                if (auto v = str(*it)) {
                    target = *v;
                }
            }
        };
        Loaded& l = loaded();
        apply("GOOGLE_CLIENT_ID", l.googleClientId);
        apply("GOOGLE_CLIENT_SECRET", l.googleClientSecret);
        apply("SUPABASE_URL", l.supabaseUrl);
        apply("SUPABASE_ANON_KEY", l.supabaseAnonKey);
        apply("UPDATE_MANIFEST_URL", l.updateManifestUrl);
        ServiceSettings::applyJson(object);
        platform::debugLog(QStringLiteral("RuntimeConfig cargado desde ") + path);
        // Stops after the first file that parses; later candidates are never read, and if none
        // parses the record stays as it was.
        co_return;
    }
}

}  // namespace plenora
