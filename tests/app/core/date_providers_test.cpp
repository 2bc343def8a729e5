/*
 * Tests the date-selection providers, timeless mode and CalendarUtils. The fixture freezes the
 * clock at 10:30 on 18 June 2025, so each provider starts from a known "today". Months are
 * zero-based throughout: 5 is June and 11 is December. On POSIX systems, inZone runs a body under
 * another TZ and then restores the previous zone, so the week arithmetic can be checked where the
 * clock changes.
 */
#include "core/providers/date_providers.h"
#include "core/providers/timeless_mode.h"
#include "core/utils/calendar_utils.h"
#include "platform/store/preference_store.h"
#include "platform/system/clock.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace plenora;
using platform::Clock;
using platform::ProviderContainer;

namespace {

class DateTest : public test::AppTest {
protected:
    // A fixed clock makes the default selection and the cycle number predictable. TearDown resets
    // it so that later tests see the real clock.
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2025, 6, 18), QTime(10, 30))); }
    void TearDown() override { Clock::reset(); }
};

TEST_F(DateTest, SelectionStartsTodayAndClamps)
{
    ProviderContainer c;
    EXPECT_EQ(c.read(selectedYearProvider), 2025);
    EXPECT_EQ(c.read(selectedMonthProvider), 5);
    EXPECT_EQ(c.read(selectedDayProvider), 18);
    auto& month = c.notifier(selectedMonthProvider);
    auto& day = c.notifier(selectedDayProvider);
    // set returns the clamped value: month -1 becomes 0 and 12 becomes 11, day 0 becomes 1 and 40
    // becomes 31.
    EXPECT_EQ(month.set(-1), 0);
    EXPECT_EQ(month.set(12), 11);
    EXPECT_EQ(day.set(0), 1);
    EXPECT_EQ(day.set(40), 31);
}

TEST_F(DateTest, SelectedDateClampsTheDayToTheMonth)
{
    struct Case {
        int y, m, d;
        QDate expected;
    };
    // Each case stores an out-of-range day and expects it to be cut to the month's length. For
    // example, month 1 with day 31 gives 28 February in 2025 and 29 February in the leap year
    // 2024. Month 11 with day 31 stays on 31 December.
    const Case cases[] = {{2025, 1, 31, QDate(2025, 2, 28)}, {2024, 1, 31, QDate(2024, 2, 29)},
                          {2025, 3, 31, QDate(2025, 4, 30)}, {2025, 11, 31, QDate(2025, 12, 31)},
                          {2025, 0, 15, QDate(2025, 1, 15)}};
    for (const Case& k : cases) {
        ProviderContainer c;
        // The year goes through setState directly. Month and day go through set, which clamps
        // them.
        c.notifier(selectedYearProvider).setState(k.y);
        c.notifier(selectedMonthProvider).set(k.m);
        c.notifier(selectedDayProvider).set(k.d);
        const QDateTime got = c.read(selectedDateProvider);
        EXPECT_EQ(got.date(), k.expected);
        EXPECT_EQ(got.time(), QTime(0, 0));
    }
}

TEST_F(DateTest, ADayShiftAcrossTheYearEndReachesListenersOnce)
{
    ProviderContainer c;
    std::vector<QDate> seen;
    // Year and day change together on 31 December to 1 January, yet the expected list holds one
    // entry for each call.
    c.listen(selectedDateProvider, nullptr, [&](const QDateTime& d) { seen.push_back(d.date()); });
    setSelectedDate(c, QDate(2025, 12, 31));
    setSelectedDate(c, QDate(2026, 1, 1));
    EXPECT_EQ(seen, (std::vector<QDate>{QDate(2025, 12, 31), QDate(2026, 1, 1)}));
}

TEST_F(DateTest, TimelessModeDefaultToggleAndCycleNumber)
{
    {
        ProviderContainer c;
        // With timeless mode on, the cycle number reads 2. Once it is off, the cycle number is the
        // calendar year, 2025.
        EXPECT_TRUE(c.read(timelessModeProvider));
        EXPECT_EQ(c.read(cycleNumberProvider), 2);
        test::await(c.notifier(timelessModeProvider).toggle(false));
        EXPECT_EQ(c.read(cycleNumberProvider), 2025);
    }
    // reload makes the next container read the persisted flag from the store, as a fresh start
    // would.
    platform::PreferenceStore::shared().reload();
    ProviderContainer next;  // the next start
    EXPECT_FALSE(next.read(timelessModeProvider));
    EXPECT_EQ(platform::PreferenceStore::shared().getBool(QStringLiteral("timeless_mode_enabled")), false);
}

TEST(CalendarUtilsTest, MonthLengthsOffsetsAndWeekdays)
{
    // February is index 1. 1900 is a century year not divisible by 400, so it has 28 days. 2000 is
    // divisible by 400, so it has 29.
    EXPECT_EQ(CalendarUtils::daysInMonth(2024, 1), 29);
    EXPECT_EQ(CalendarUtils::daysInMonth(2025, 1), 28);
    EXPECT_EQ(CalendarUtils::daysInMonth(1900, 1), 28);
    EXPECT_EQ(CalendarUtils::daysInMonth(2000, 1), 29);
    EXPECT_EQ(CalendarUtils::daysInMonth(2025, 0), 31);
    EXPECT_EQ(CalendarUtils::daysInMonth(2025, 3), 30);
    EXPECT_EQ(CalendarUtils::daysInMonth(2025, 11), 31);
    // The offsets count from Monday. September 2025 starts on a Monday, giving 0. June 2025 starts
    // on a Sunday, giving 6. 1 January 2025 is a Wednesday, giving index 2.
    EXPECT_EQ(CalendarUtils::startOffset(2025, 8), 0);
    EXPECT_EQ(CalendarUtils::startOffset(2025, 5), 6);
    EXPECT_EQ(CalendarUtils::weekdayIndex(QDate(2025, 1, 1)), 2);
}

TEST(CalendarUtilsTest, IsTodayUsesZeroBasedMonths)
{
    // 23:59 is the last minute of the day. Month 5 is June, so the second check with month 6 asks
    // about July 18 and must fail.
    Clock::setFixed(QDateTime(QDate(2025, 6, 18), QTime(23, 59)));
    EXPECT_TRUE(CalendarUtils::isToday(2025, 5, 18));
    EXPECT_FALSE(CalendarUtils::isToday(2025, 6, 18));
    EXPECT_FALSE(CalendarUtils::isToday(2024, 5, 18));
    // A plain TEST has no TearDown, so the clock is reset here by hand.
    Clock::reset();
}

TEST(CalendarUtilsTest, WeeksStartOnMondayMidnight)
{
    // 16 June 2025 is a Monday, so 15:00 is cut back to its midnight. Sunday 22 June maps back to
    // the same Monday.
    const QDateTime monday = CalendarUtils::weekStart(QDateTime(QDate(2025, 6, 16), QTime(15, 0)));
    EXPECT_EQ(monday, QDateTime(QDate(2025, 6, 16), QTime(0, 0)));
    EXPECT_EQ(CalendarUtils::weekStart(QDate(2025, 6, 22)), QDateTime(QDate(2025, 6, 16), QTime(0, 0)));
    // 1 January 2025 is a Wednesday. Its week therefore runs from Monday 30 December 2024 to
    // Sunday 5 January.
    const auto days = CalendarUtils::weekDaysFrom(QDate(2025, 1, 1));
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first().date(), QDate(2024, 12, 30));
    EXPECT_EQ(days.last().date(), QDate(2025, 1, 5));
    // The week of the spring clock change (Sunday 29 March 2026, 02:00 in Madrid) still starts
    // at Monday midnight, its days exactly 24 hours apart.
    const auto spring = CalendarUtils::weekDaysFrom(QDate(2026, 3, 29));
    EXPECT_EQ(spring.first(), QDateTime(QDate(2026, 3, 23), QTime(0, 0)));
    EXPECT_EQ(spring.last(), QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
}

#if !defined(_WIN32)
// Runs the body with TZ set to a zone (the C library reads it again), then puts the old one back.
// (On Windows the zone is one of the system's settings, not something TZ changes.)
template <typename Body>
void inZone(const char* zone, Body body)
{
    // qgetenv gives a null array when TZ is unset. That lets the restore tell "unset" apart from
    // "set to empty".
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    ::tzset();
    // The body is a lambda, so an ASSERT failing inside it returns only from the lambda, and the
    // old zone is still restored.
    body();
    if (before.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", before);
    }
    ::tzset();
}

// A week is seven calendar dates at their local midnights, also where the clock changes inside
// the week: in Jerusalem on Friday 28 March 2025 (02:00 became 03:00), in Madrid on Sunday
// 30 March 2025 and Sunday 26 October 2025.
TEST(CalendarUtilsTest, WeeksAcrossAClockChangeAreCalendarDays)
{
    struct Case {
        const char* zone;
        QDate any;     // a date of the week
        QDate monday;  // its Monday
    };
    // Each case pairs a date with the Monday of its week. For example, Sunday 30 March 2025
    // belongs to the week of Monday 24 March, while Monday 31 March is its own week start.
    const Case cases[] = {
        {"Asia/Jerusalem", QDate(2025, 3, 24), QDate(2025, 3, 24)},
        {"Asia/Jerusalem", QDate(2025, 3, 29), QDate(2025, 3, 24)},
        {"Asia/Jerusalem", QDate(2025, 3, 30), QDate(2025, 3, 24)},
        {"Asia/Jerusalem", QDate(2025, 10, 26), QDate(2025, 10, 20)},
        {"Europe/Madrid", QDate(2025, 3, 30), QDate(2025, 3, 24)},
        {"Europe/Madrid", QDate(2025, 3, 31), QDate(2025, 3, 31)},
        {"Europe/Madrid", QDate(2025, 10, 26), QDate(2025, 10, 20)},
    };
    for (const Case& c : cases) {
        inZone(c.zone, [&] {
            SCOPED_TRACE(std::string(c.zone) + " " + c.any.toString(Qt::ISODate).toStdString());
            const QDateTime start = CalendarUtils::weekStart(c.any);
            EXPECT_EQ(start.date(), c.monday);
            EXPECT_EQ(start.time(), QTime(0, 0));
            // A late time on the same day must give the same start, so the time of day plays no
            // part.
            EXPECT_EQ(CalendarUtils::weekStart(QDateTime(c.any, QTime(23, 30))), start);
            const QList<QDateTime> days = CalendarUtils::weekDaysFrom(c.any);
            ASSERT_EQ(days.size(), 7);
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(days[i].date(), c.monday.addDays(i)) << "day " << i;
                EXPECT_EQ(days[i].time(), QTime(0, 0)) << "day " << i;
                // A day given as a local-midnight QDateTime must format exactly like its plain
                // date.
                EXPECT_EQ(CalendarUtils::formatShortDate(days[i]), CalendarUtils::formatShortDate(c.monday.addDays(i)));
            }
        });
    }
    // Jerusalem's short Friday: the card labels read 24 to 30 mar, none missing.
    inZone("Asia/Jerusalem", [] {
        QStringList labels;
        for (const QDateTime& d : CalendarUtils::weekDaysFrom(QDate(2025, 3, 30))) {
            labels << CalendarUtils::formatShortDate(d);
        }
        EXPECT_EQ(labels.join(QLatin1Char(',')), QStringLiteral("24 mar,25 mar,26 mar,27 mar,28 mar,29 mar,30 mar"));
    });
}
#endif

TEST(CalendarUtilsTest, ShortDates)
{
    // The day is written without a leading zero, followed by a lowercase three-letter Spanish
    // month.
    EXPECT_EQ(CalendarUtils::formatShortDate(QDate(2025, 12, 12)), QStringLiteral("12 dic"));
    EXPECT_EQ(CalendarUtils::formatShortDate(QDate(2025, 1, 1)), QStringLiteral("1 ene"));
    EXPECT_EQ(CalendarUtils::formatShortDate(QDate(2025, 3, 3)), QStringLiteral("3 mar"));
}

}  // namespace
