#include "core/providers/timeless_mode.h"

#include "platform/store/preference_store.h"
#include "platform/system/clock.h"


namespace plenora {

bool TimelessModeNotifier::build(platform::Ref&)
{
    // The preference store is already open, so the stored choice is read at once: the first
    // frame shows the right mode and no toggle can race with a late load. Nothing stored: on.
    const auto stored = platform::PreferenceStore::shared().getBool(QString::fromLatin1(kTimelessModeKey));
    return stored.value_or(true);
}

QCoro::Task<void> TimelessModeNotifier::toggle(bool enabled)
{
    setState(enabled);
    platform::PreferenceStore::shared().setBool(QString::fromLatin1(kTimelessModeKey), enabled);
    co_return;
}

const platform::Provider<int> cycleNumberProvider{"cycleNumberProvider", [](platform::Ref& ref) {
    const bool timeless = ref.watch(timelessModeProvider);
    const int year = platform::Clock::now().date().year();
    return timeless ? year - 2023 : year;
}};

}  // namespace plenora
