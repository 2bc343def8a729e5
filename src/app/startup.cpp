/*
 * Runs start-up in a fixed order as one coroutine. It stops early with a fatal error when another
 * instance holds the data folder or the update address fails the guard. Otherwise it loads
 * configuration, tries the cloud client and restores sign-in. It then builds the provider
 * container and opens the database before the calendar sync and update check. Failures after the
 * guard become user notices or log lines rather than fatal errors, so the result carries a
 * container whenever fatalError is empty.
 */
#include "startup.h"

#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/notices/app_notices.h"
#include "core/security/release_guard.h"
#include "data/database_problem.h"
#include "data/database_provider.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "features/settings/notification_service.h"
#include "features/updates/update_notifier.h"
#include "platform/async/deadline.h"
#include "platform/cloud/cloud_client.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/folders.h"
#include "platform/net/instance_lock.h"
#include "platform/store/preference_store.h"

#include <QUrl>

namespace plenora {

QCoro::Task<StartupResult> runStartup()
{
    StartupResult result;
    // One program per data folder: a second start brings the first one's window forward and
    // opens nothing itself.
    const QString support = platform::Folders::appSupport();
    // An empty support folder skips the lock, so start-up goes on without the single-instance
    // check.
    if (!support.isEmpty() &&
        platform::InstanceLock::acquire(support) == platform::InstanceLock::Outcome::heldElsewhere) {
        result.fatalError = QStringLiteral("Plenora ya está abierto con estos datos; se muestra su ventana.");
        platform::debugLog(*result.fatalError);
        co_return result;
    }
    co_await RuntimeConfig::load();
    // The runtime values must be applied before the guard and the cloud check below, which read
    // the effective configuration.
    AppConfig::applyRuntime(RuntimeConfig::googleClientId(), RuntimeConfig::googleClientSecret(),
                            RuntimeConfig::supabaseUrl(), RuntimeConfig::supabaseAnonKey(),
                            RuntimeConfig::updateManifestUrl());
    try {
        ReleaseGuard::assertSecureUpdateUrl(AppConfig::effectiveUpdateManifestUrl());
    } catch (const StateError& e) {
        // An insecure update address is fatal, and no container is created.
        result.fatalError = e.message();
        co_return result;
    }
    if (AppConfig::hasSupabase()) {
        try {
            auto client = std::make_shared<platform::CloudClient>(QUrl(AppConfig::effectiveSupabaseUrl()),
                                                                  AppConfig::effectiveSupabaseAnonKey(),
                                                                  processSecureStorage());
            co_await client->initialize();
            setProcessCloudClient(client);
        } catch (const std::exception& e) {
            // An unusable cloud address leaves the program local, exactly as with no cloud
            // configured; the address never reaches the log.
            platform::debugLog(QStringLiteral("Nube no disponible: ") + failureText(e));
            AppNotices::instance().post(withoutExceptionPrefix(failureText(e)) +
                                        QStringLiteral(" Por eso no se usa la nube de config.local.json: Plenora "
                                                       "funciona en modo local y no sincroniza nada."));
            // Re-applies the configuration with an empty cloud address and key, keeping the Google
            // and update values, so hasSupabase and later readers see a local setup.
            AppConfig::applyRuntime(AppConfig::effectiveGoogleClientId(), AppConfig::effectiveGoogleClientSecret(),
                                    {}, {}, AppConfig::effectiveUpdateManifestUrl());
        }
    }
    co_await AuthBootstrap::load();
    // setAsidePath holds where an unreadable preferences file was moved; the size flag only picks
    // which of the two notices is posted.
    if (const auto aside = platform::PreferenceStore::shared().setAsidePath();
        aside && platform::PreferenceStore::shared().setAsideForSize()) {
        AppNotices::instance().post(
            QStringLiteral("Tus preferencias (el modo de inicio de sesión, los recordatorios y otras opciones) estaban en "
                           "un archivo demasiado grande para leerlo y se han restablecido. El archivo se guardó aparte, "
                           "sin cambios, como «%1».")
                .arg(*aside));
    } else if (aside) {
        AppNotices::instance().post(
            QStringLiteral("Tus preferencias (el modo de inicio de sesión, los recordatorios y otras opciones) no se "
                           "podían leer y se han restablecido. El archivo dañado se guardó aparte, sin cambios, como "
                           "«%1».")
                .arg(*aside));
    }
    result.container = std::make_unique<platform::ProviderContainer>();
    // Read here so the notification service exists before the first screen.
    result.container->read(notificationServiceProvider);
    // The data file is opened before the first screen: one that cannot be read is said there,
    // in place of pages that would look empty; one that can only be read is said too.
    AppDatabase* db = result.container->read(databaseProvider);
    // The read-only notice is posted only when the file opened; a failed open is left for the
    // first screen to report.
    if (co_await db->ensureOpen() && db->isReadOnly()) {
        AppNotices::instance().post(readOnlyDatabaseNotice(db->filePath()));
    }
    // The sync is bounded by kStartupCalendarSyncBound; running out of time only logs, and
    // start-up continues.
    const bool synced = co_await platform::withDeadline(triggerAutoCalendarSyncOnStartup(*result.container),
                                                        std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            kStartupCalendarSyncBound));
    if (!synced) {
        platform::debugLog(QStringLiteral("Google Calendar sync error: sin respuesta a tiempo; se sigue sin ella"));
    }
    // The update check is awaited, so its result is already in the container before the root view
    // is built.
    if (AppConfig::hasUpdateCheck()) {
        co_await result.container->notifier(updateProvider).check();
    }
    co_return result;
}

}  // namespace plenora
