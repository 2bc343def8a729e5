#include "features/google_calendar/google_calendar_sync.h"

#include "core/config/app_config.h"
#include "features/auth/auth_notifier.h"

namespace plenora {

QCoro::Task<void> triggerAutoCalendarSyncOnStartup(platform::ProviderContainer& container)
{
    const AppAuthState& state = container.read(authProvider);
    if (!state.isAuthenticated() || !AppConfig::hasGoogle()) {
        co_return;
    }
    // The Google sign-in and calendar sync join here; until then there is nothing to wait for.
    co_return;
}

const platform::Provider<bool> autoCalendarSyncListenerProvider{"autoCalendarSyncListenerProvider",
                                                                [](platform::Ref&) { return true; }};

}  // namespace plenora
