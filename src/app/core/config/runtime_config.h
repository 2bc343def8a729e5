#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace plenora {

// Loads the optional service settings from "config.local.json": the first candidate place
// whose file exists and holds a readable JSON object wins.
class RuntimeConfig {
public:
    static QCoro::Task<void> load();
    // The candidate file paths in search order (at most six).
    static QCoro::Task<QStringList> candidatePaths();
    // The trimmed text of a JSON string that is not blank; none for anything else.
    static std::optional<QString> str(const nlohmann::json& value);

    static const QString& googleClientId();
    static const QString& googleClientSecret();
    static const QString& supabaseUrl();
    static const QString& supabaseAnonKey();
    static const QString& updateManifestUrl();

    // Tests: back to the empty values.
    static void resetForTesting();
};

}  // namespace plenora
