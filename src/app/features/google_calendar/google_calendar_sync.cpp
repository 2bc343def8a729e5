/*
 * Drives the dashboard's Google card. The notifier's run signs in, imports, exports and publishes
 * progress and result through GoogleCalendarSyncState, and a SingleFlight makes concurrent calls
 * share one run. syncInBackground and the start-up trigger call that run only after a sign-in has
 * worked, and the auth listener provider schedules syncInBackground whenever a user signs in or
 * the user changes. run reads the service, database, user id and year from the container saved in
 * build, so build must run before connectAndSync.
 */
#include "features/google_calendar/google_calendar_sync.h"

#include "core/config/app_config.h"
#include "core/providers/date_providers.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/google_calendar/google_calendar_service.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"

#include <QObject>
#include <QTimer>

namespace plenora {

GoogleCalendarSyncState GoogleCalendarSyncState::copyWith(std::optional<bool> connectedValue,
                                                          std::optional<bool> syncingValue,
                                                          std::optional<QString> messageValue) const
{
    // Example: copyWith(nullopt, true, "x") keeps connected, sets syncing and replaces the
    // message; passing no message clears it.
    GoogleCalendarSyncState next = *this;
    if (connectedValue) {
        next.connected = *connectedValue;
    }
    if (syncingValue) {
        next.syncing = *syncingValue;
    }
    next.message = std::move(messageValue);
    return next;
}

GoogleCalendarSyncState GoogleCalendarSyncNotifier::build(platform::Ref& ref)
{
    // The container pointer is kept for run, which reads all its dependencies through it.
    container_ = &ref.container();
    return GoogleCalendarSyncState{};
}

QCoro::Task<void> GoogleCalendarSyncNotifier::connectAndSync()
{
    // Two runs at once would export the same rows twice: a second caller waits for the first.
    co_await flight_.run([this]() { return run(); });
}

QCoro::Task<bool> GoogleCalendarSyncNotifier::run()
{
    // syncing goes on while connected keeps its previous value until the run ends.
    setState(state().copyWith(std::nullopt, true, QStringLiteral("Conectando con Google…")));
    platform::ProviderContainer& container = *container_;
    // The user and year are read once, so a change while the run is under way takes effect on the
    // next run.
    std::shared_ptr<GoogleCalendarService> service = container.read(googleCalendarServiceProvider);
    AppDatabase* db = container.read(databaseProvider);
    const QString userId = container.read(currentUserIdProvider);
    const int year = container.read(selectedYearProvider);

    // A session obtained moments ago by the same action (the login button, the card) is used as
    // it is, so one action shows one consent page.
    if (co_await service->signInUnlessSignedIn()) {
        setState(state().copyWith(std::nullopt, std::nullopt, QStringLiteral("Importando eventos de Google…")));
        // The service clears lastTransferError_ at the start of each transfer, so each one is read
        // right after its call or the export would hide the import's failure.
        const int imported = co_await service->syncToLocalCalendar(*db, userId);
        const std::optional<QString> importFailure = service->lastTransferError();
        setState(state().copyWith(std::nullopt, std::nullopt, QStringLiteral("Exportando eventos locales…")));
        // The export runs even when the import failed.
        const int exported = co_await service->pushLocalEvents(*db, year, userId);
        const std::optional<QString> exportFailure = service->lastTransferError();
        // A fresh state, not copyWith, so every field is set on purpose.
        GoogleCalendarSyncState done;
        done.connected = true;
        done.syncing = false;
        if (importFailure || exportFailure) {
            // A request that failed or ran out of time is said on the card, never shown as done.
            done.message = importFailure
                ? QStringLiteral("No se pudieron importar los eventos de Google: ") + *importFailure
                : QStringLiteral("No se pudieron exportar los eventos a Google: ") + *exportFailure;
            // The earlier time is kept, so lastSyncAt still names the last fully successful run.
            done.lastSyncAt = state().lastSyncAt;
        } else {
            done.message = QStringLiteral("Sincronizado: %1 importados, %2 exportados").arg(imported).arg(exported);
            done.lastSyncAt = platform::Clock::now();
        }
        setState(std::move(done));
        co_return true;
    }
    QString message;
    // Reached when sign-in failed: the service's own message wins; otherwise the text depends on
    // whether a client id is configured.
    if (auto error = service->lastError()) {
        message = *error;
    } else if (AppConfig::hasGoogle()) {
        message = QStringLiteral("No se pudo conectar. Intenta de nuevo.");
    } else {
        message = QStringLiteral("Configura GOOGLE_CLIENT_ID para sincronizar.");
    }
    setState(state().copyWith(false, false, message));
    co_return false;
}

QCoro::Task<void> syncInBackground(platform::ProviderContainer& container)
{
    // Only the client id is checked here; signIn itself also requires the desktop secret and
    // reports its absence in lastError.
    if (!AppConfig::hasGoogle()) {
        co_return;
    }
    std::shared_ptr<GoogleCalendarService> service = container.read(googleCalendarServiceProvider);
    // run signs in again with signInUnlessSignedIn, finds this fresh session and so shows no
    // second consent page.
    if (co_await service->signInUnlessSignedIn()) {
        co_await container.notifier(googleCalendarSyncProvider).connectAndSync();
    }
}

QCoro::Task<void> triggerAutoCalendarSyncOnStartup(platform::ProviderContainer& container)
{
    const AppAuthState& state = container.read(authProvider);
    if (!state.isAuthenticated()) {
        co_return;
    }
    co_await syncInBackground(container);
}

namespace {

QCoro::Task<void> syncInBackgroundTask(platform::ProviderContainer* container)
{
    co_await syncInBackground(*container);
}

bool installAutoCalendarSyncListener(platform::Ref& ref)
{
    platform::ProviderContainer& container = ref.container();
    auto context = std::make_shared<QObject>();
    // The previous state is shared by every copy of the lambda, and it starts from the current
    // auth state, so a user already signed in at install time starts nothing here; start-up
    // handles that case.
    auto previous = std::make_shared<std::optional<AppAuthState>>(container.read(authProvider));
    platform::ProviderContainer* c = &container;
    QObject* alive = context.get();
    container.listen(authProvider, context.get(), [c, alive, previous](const AppAuthState& next) {
        const std::optional<AppAuthState> before = *previous;
        *previous = next;
        if (!next.isAuthenticated()) {
            return;
        }
        // A sync starts on a sign-in after a signed-out state or on a change of user; a repeated
        // state for the same user starts nothing.
        if (!before || !before->isAuthenticated() || before->userId != next.userId) {
            // Started from the event loop, not from inside the auth state's change.
            QTimer::singleShot(0, alive, [c]() {
                platform::logFailure(syncInBackgroundTask(c), QStringLiteral("Google Calendar sync error"));
            });
        }
    });
    // Destroying the context ends the auth subscription and any queued start.
    ref.onDispose([context]() mutable { context.reset(); });
    return true;
}

}  // namespace

const platform::Provider<bool> autoCalendarSyncListenerProvider{"autoCalendarSyncListenerProvider",
                                                                &installAutoCalendarSyncListener};

}  // namespace plenora
