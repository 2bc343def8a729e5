/*
 * Keeps one function-local static Runtime record that applyRuntime replaces whole and every
 * accessor reads by reference; the has… checks derive whether a service is configured from which
 * fields are non-empty.
 */
#include "core/config/app_config.h"

namespace plenora {

namespace {
AppConfig::Runtime& held()
{
    static AppConfig::Runtime r;  // every member empty until applyRuntime
    return r;
}
}  // namespace

void AppConfig::applyRuntime(QString googleClientId, QString googleClientSecret, QString supabaseUrl,
                             QString supabaseAnonKey, QString updateManifestUrl)
{
    // Replaces all five fields at once, so a field passed empty clears any earlier value.
    held() = Runtime{std::move(googleClientId), std::move(googleClientSecret), std::move(supabaseUrl),
                     std::move(supabaseAnonKey), std::move(updateManifestUrl)};
}

const QString& AppConfig::effectiveGoogleClientId() { return held().googleClientId; }
const QString& AppConfig::effectiveGoogleClientSecret() { return held().googleClientSecret; }
const QString& AppConfig::effectiveSupabaseUrl() { return held().supabaseUrl; }
const QString& AppConfig::effectiveSupabaseAnonKey() { return held().supabaseAnonKey; }
const QString& AppConfig::effectiveUpdateManifestUrl() { return held().updateManifestUrl; }

bool AppConfig::hasGoogle() { return !held().googleClientId.isEmpty(); }
// Desktop sign-in needs both the client id and the secret.
bool AppConfig::hasGoogleDesktop() { return hasGoogle() && !held().googleClientSecret.isEmpty(); }
bool AppConfig::hasSupabase() { return !held().supabaseUrl.isEmpty() && !held().supabaseAnonKey.isEmpty(); }
bool AppConfig::hasUpdateCheck() { return held().updateManifestUrl.startsWith(QLatin1String("https://"), Qt::CaseSensitive); }

void AppConfig::resetForTesting() { held() = Runtime{}; }

}  // namespace plenora
