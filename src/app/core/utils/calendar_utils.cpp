/*
 * Calendar arithmetic on QDate: month lengths come from a fixed table, with February's leap day
 * checked first. Grid offsets come from Qt's Monday-first weekday numbers. Week starts and the
 * seven-day lists step whole calendar days back to Monday, then turn each date into local
 * midnight. isToday compares against the platform clock.
 */
#include "core/utils/calendar_utils.h"

#include "platform/system/clock.h"


namespace plenora {

int CalendarUtils::daysInMonth(int year, int month0)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The leap check comes before the table; 2024 with month0 1 gives 29.
    if (month0 == 1 && QDate::isLeapYear(year)) {
        return 29;
    }
    // Any month0 wraps into 0..11: -1 reads December's 31 and 13 reads February's 28.
    return days[((month0 % 12) + 12) % 12];
}

int CalendarUtils::startOffset(int year, int month0) { return weekdayIndex(QDate(year, month0 + 1, 1)); }

// Qt numbers Monday 1 to Sunday 7, so subtracting one gives 0..6.
int CalendarUtils::weekdayIndex(const QDate& date) { return date.dayOfWeek() - 1; }

bool CalendarUtils::isToday(int year, int month0, int day)
{
    const QDate today = platform::Clock::now().date();
    return today.year() == year && today.month() == month0 + 1 && today.day() == day;
}

QDateTime CalendarUtils::localMidnight(const QDate& date) { return date.startOfDay(); }

QDateTime CalendarUtils::weekStart(const QDateTime& date) { return weekStart(date.toLocalTime().date()); }

// Calendar days, not 24-hour steps: where a clock change falls inside the week, a whole day is
// shorter or longer than 24 hours, and stepping by hours would land on the wrong date.
QDateTime CalendarUtils::weekStart(const QDate& date)
{
    return localMidnight(date.addDays(-(date.dayOfWeek() - 1)));
}

QList<QDateTime> CalendarUtils::weekDaysFrom(const QDateTime& date) { return weekDaysFrom(date.toLocalTime().date()); }

QList<QDateTime> CalendarUtils::weekDaysFrom(const QDate& date)
{
    // A Thursday (dayOfWeek 4) steps back 3 days to its Monday.
    const QDate monday = date.addDays(-(date.dayOfWeek() - 1));
    QList<QDateTime> days;
    for (int i = 0; i < 7; ++i) {
        days.append(localMidnight(monday.addDays(i)));
    }
    return days;
}

QString CalendarUtils::formatShortDate(const QDate& date)
{
    // Abbreviated Spanish month names, indexed by month() - 1.
    static const char* months[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                     "jul", "ago", "sep", "oct", "nov", "dic"};
    return QString::number(date.day()) + QLatin1Char(' ') + QLatin1String(months[date.month() - 1]);
}

}  // namespace plenora
