/*
 * Holds the selected calendar date as three notifiers seeded from the clock, with the month stored
 * zero-based. From them it derives a local-midnight QDateTime that clamps the day to the month's
 * real length. setSelectedDate writes all three inside one batch.
 */
#include "core/providers/date_providers.h"

#include "core/utils/calendar_utils.h"
#include "platform/system/clock.h"

#include <algorithm>

namespace plenora {

int SelectedYearNotifier::build(Ref&) { return platform::Clock::now().date().year(); }

// Zero-based: March gives 2.
int SelectedMonthNotifier::build(Ref&) { return platform::Clock::now().date().month() - 1; }

int SelectedMonthNotifier::set(int month0)
{
    const int v = std::clamp(month0, 0, 11);
    setState(v);
    return v;
}

int SelectedDayNotifier::build(Ref&) { return platform::Clock::now().date().day(); }

int SelectedDayNotifier::set(int day)
{
    const int v = std::clamp(day, 1, 31);
    setState(v);
    return v;
}

const Provider<QDateTime> selectedDateProvider{"selectedDateProvider", [](Ref& ref) {
    const int y = ref.watch(selectedYearProvider);
    const int m = ref.watch(selectedMonthProvider);
    const int d = ref.watch(selectedDayProvider);
    // The stored day can exceed the month, because SelectedDayNotifier only clamps to 31. Here it
    // is limited to CalendarUtils::daysInMonth for the year and the zero-based month.
    const int day = std::clamp(d, 1, CalendarUtils::daysInMonth(y, m));
    return CalendarUtils::localMidnight(QDate(y, m + 1, day));
}};

void setSelectedDate(platform::ProviderContainer& container, const QDate& date)
{
    // Batching keeps watchers from seeing a mixed state in between, such as a new month with the
    // old day.
    container.batch([&] {
        container.notifier(selectedYearProvider).setState(date.year());
        container.notifier(selectedMonthProvider).set(date.month() - 1);
        container.notifier(selectedDayProvider).set(date.day());
    });
}

}  // namespace plenora
