/*
 * Derives the local start of the current week from platform::Clock::now().
 */
#include "features/habits/week_start.h"

#include "platform/system/clock.h"

namespace plenora {

QDateTime weekStart()
{
    constexpr qint64 kDayMsecs = 24LL * 60 * 60 * 1000;
    const QDateTime now = platform::Clock::now();
    const QDateTime midnight(now.date(), QTime(0, 0), Qt::LocalTime);
    // On a Wednesday dayOfWeek() is 3, so two days of milliseconds are subtracted.
    return midnight.addMSecs(-qint64(now.date().dayOfWeek() - 1) * kDayMsecs);
}

}  // namespace plenora
