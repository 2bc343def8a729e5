#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>

#include <chrono>

namespace plenora {

// How long start-up waits for the Google sign-in and calendar sync (the browser consent may
// never be completed) before it goes on without them.
inline constexpr std::chrono::seconds kStartupCalendarSyncBound{120};

// Start-up: when the restored user is signed in and Google is configured, signs in with Google
// and syncs the calendar, waiting for both. Never fails.
QCoro::Task<void> triggerAutoCalendarSyncOnStartup(platform::ProviderContainer& container);

// Starts a background calendar sync whenever a user signs in or the user changes.
extern const platform::Provider<bool> autoCalendarSyncListenerProvider;

}  // namespace plenora
