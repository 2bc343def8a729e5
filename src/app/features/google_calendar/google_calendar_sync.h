#pragma once

#include "platform/async/single_flight.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace plenora {

// How long start-up waits for the Google sign-in and calendar sync (the browser consent may
// never be completed) before it goes on without them.
inline constexpr std::chrono::seconds kStartupCalendarSyncBound{120};

struct GoogleCalendarSyncState {
    bool connected = false;             // the last run signed in and finished
    bool syncing = false;               // a run is under way
    std::optional<QString> message;     // progress or result text
    std::optional<QDateTime> lastSyncAt;  // end of the last successful run

    // Replaces connected and syncing only when given; always replaces the message (none clears
    // it); keeps lastSyncAt.
    GoogleCalendarSyncState copyWith(std::optional<bool> connected, std::optional<bool> syncing,
                                     std::optional<QString> message) const;

    bool operator==(const GoogleCalendarSyncState&) const = default;
};

// Sign-in, import and export in a row, with progress texts for the dashboard's Google card.
class GoogleCalendarSyncNotifier : public platform::Notifier<GoogleCalendarSyncState> {
public:
    GoogleCalendarSyncState build(platform::Ref& ref) override;
    // One run; a call while a run is under way waits for that run instead of starting another.
    QCoro::Task<void> connectAndSync();

private:
    QCoro::Task<bool> run();

    platform::ProviderContainer* container_ = nullptr;
    platform::SingleFlight<bool> flight_;
};

inline const platform::NotifierProvider<GoogleCalendarSyncNotifier> googleCalendarSyncProvider{
    "googleCalendarSyncProvider"};

// When a Google client id is configured: signs in with Google and, when that works, syncs.
QCoro::Task<void> syncInBackground(platform::ProviderContainer& container);

// Start-up: when the restored user is signed in (guest included), runs syncInBackground and
// waits for it. Never fails.
QCoro::Task<void> triggerAutoCalendarSyncOnStartup(platform::ProviderContainer& container);

// Starts a background calendar sync whenever a user signs in or the user changes.
extern const platform::Provider<bool> autoCalendarSyncListenerProvider;

}  // namespace plenora
