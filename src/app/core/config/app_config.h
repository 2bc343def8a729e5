/*
 * Declares a static-only holder of service settings: applyRuntime fills a Runtime record, the
 * effective… accessors read it, and the has… checks report which services are configured.
 */
#pragma once

#include <QString>

namespace plenora {

// The process-wide, read-only service settings, written once at start-up.
class AppConfig {
public:
    // One field per setting; a default-constructed Runtime has all five empty, which every has…
    // check reads as not configured.
    struct Runtime {
        QString googleClientId;
        QString googleClientSecret;
        QString supabaseUrl;
        QString supabaseAnonKey;
        QString updateManifestUrl;
    };

    static void applyRuntime(QString googleClientId, QString googleClientSecret, QString supabaseUrl,
                             QString supabaseAnonKey, QString updateManifestUrl);

    static const QString& effectiveGoogleClientId();
    static const QString& effectiveGoogleClientSecret();
    static const QString& effectiveSupabaseUrl();
    static const QString& effectiveSupabaseAnonKey();
    static const QString& effectiveUpdateManifestUrl();

    static bool hasGoogle();
    static bool hasGoogleDesktop();
    static bool hasSupabase();
    static bool hasUpdateCheck();

    // Tests: back to the empty record.
    static void resetForTesting();
};

}  // namespace plenora
