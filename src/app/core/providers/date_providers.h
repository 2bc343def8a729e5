#pragma once

#include "platform/state/provider.h"

#include <QDate>
#include <QDateTime>

namespace plenora {

using platform::NotifierProvider;
using platform::Provider;
using platform::Ref;

class SelectedYearNotifier : public platform::Notifier<int> {
public:
    int build(Ref& ref) override;
    // Any year, no clamp.
    void setState(int year) { Notifier<int>::setState(year); }
};

class SelectedMonthNotifier : public platform::Notifier<int> {
public:
    int build(Ref& ref) override;
    // Clamped to 0..11; gives the stored value.
    int set(int month0);
};

class SelectedDayNotifier : public platform::Notifier<int> {
public:
    int build(Ref& ref) override;
    // Clamped to 1..31 (the month plays no part); gives the stored value.
    int set(int day);
};

inline const NotifierProvider<SelectedYearNotifier> selectedYearProvider{"selectedYearProvider"};
inline const NotifierProvider<SelectedMonthNotifier> selectedMonthProvider{"selectedMonthProvider"};
inline const NotifierProvider<SelectedDayNotifier> selectedDayProvider{"selectedDayProvider"};

// Local midnight of the selected year, month and day, the day clamped to the month's length.
extern const Provider<QDateTime> selectedDateProvider;

// Sets year, month and day as one change (a day shift across a month or a year end), so a page
// that follows selectedDateProvider reloads once.
void setSelectedDate(platform::ProviderContainer& container, const QDate& date);

}  // namespace plenora
