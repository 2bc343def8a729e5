#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>

namespace plenora {

// Timeless mode: on by default, stored under "timeless_mode_enabled".
class TimelessModeNotifier : public platform::Notifier<bool> {
public:
    bool build(platform::Ref& ref) override;
    // Sets the state at once, then stores it.
    QCoro::Task<void> toggle(bool enabled);
};

inline const platform::NotifierProvider<TimelessModeNotifier> timelessModeProvider{"timelessModeProvider"};

// The current year minus 2023 in timeless mode, else the current year.
extern const platform::Provider<int> cycleNumberProvider;

inline constexpr const char* kTimelessModeKey = "timeless_mode_enabled";

}  // namespace plenora
