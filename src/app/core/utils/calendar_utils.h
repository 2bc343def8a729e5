#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace plenora {

// Calendar arithmetic shared by the month grids, week views and the shell. Months are 0-based
// (0 is January); weeks start on Monday; every date is local time.
class CalendarUtils {
public:
    static int daysInMonth(int year, int month0);
    // Empty cells before day 1 in a Monday-to-Sunday grid.
    static int startOffset(int year, int month0);
    // Monday 0 .. Sunday 6.
    static int weekdayIndex(const QDate& date);
    static int weekdayIndex(const QDateTime& date) { return weekdayIndex(date.date()); }
    static bool isToday(int year, int month0, int day);
    // The Monday of the date's week at local midnight (calendar days back, whatever the clock
    // changes of the week).
    static QDateTime weekStart(const QDateTime& date);
    static QDateTime weekStart(const QDate& date);
    // The local midnights of the week's seven dates, Monday first.
    static QList<QDateTime> weekDaysFrom(const QDateTime& date);
    static QList<QDateTime> weekDaysFrom(const QDate& date);
    // "3 mar".
    static QString formatShortDate(const QDate& date);
    static QString formatShortDate(const QDateTime& date) { return formatShortDate(date.date()); }

    // Local midnight of a date.
    static QDateTime localMidnight(const QDate& date);
};

}  // namespace plenora
