// The weekly wellness card: its seven days, its figures and its reading of the day plans.
#include "shared/widgets/stat_chip.h"
#include "shared/widgets/weekly_wellness_chart.h"
#include "shared/widgets/wellness_bar_chart.h"
#include "wellness_fixture.h"

#include <array>
#include <vector>

namespace plenora::test {
namespace {

struct WeekCase {
    QDate today;
    int selectedDay;
    QList<int> days;
};

// Clock::setFixed holds for the whole process, so each case resets it.
class WeekDays : public ::testing::TestWithParam<WeekCase> {
protected:
    void TearDown() override { platform::Clock::reset(); }
};

TEST_P(WeekDays, StartFromThisWeeksMondayWithinTheMonth)
{
    const WeekCase c = GetParam();
    platform::Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
    // The first day is the selected day minus today's days since Monday, kept within 1 to 28, and
    // later days stop at 31. Friday the 20th with day 3: 3 − 4 = −1, kept at 1. Monday with day
    // 31: 31, kept at 28, then 28 to 31 and 31 three times. The weekday comes from the fixed
    // clock, not from the selected day.
    EXPECT_EQ(WeeklyWellnessChart::weekDaysFor(c.selectedDay), c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeekDays,
    ::testing::Values(WeekCase{QDate(2025, 6, 18), 18, {16, 17, 18, 19, 20, 21, 22}},  // Wednesday, today
                      WeekCase{QDate(2025, 6, 22), 22, {16, 17, 18, 19, 20, 21, 22}},  // Sunday, today
                      WeekCase{QDate(2025, 6, 20), 3, {1, 2, 3, 4, 5, 6, 7}},          // Friday: -1 kept at 1
                      WeekCase{QDate(2025, 6, 16), 31, {28, 29, 30, 31, 31, 31, 31}}, // Monday: 31 kept at 28
                      WeekCase{QDate(2025, 6, 16), 1, {1, 2, 3, 4, 5, 6, 7}}));

struct Seed {
    int day;
    bool am;
    bool pm;
    int glasses;
};

// One card case: the plans seeded in month 5 and the selected day, then the summary, the morning,
// evening and goal chip texts and the seven bar values the card must show.
struct FiguresCase {
    const char* name;
    int selectedDay;  // the fixture's today is a Wednesday
    std::vector<Seed> plans;
    QString summary;
    std::array<QString, 3> chips;
    std::array<int, 7> bars;
};

class WeeklyChartFigures : public WellnessTest, public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(WeeklyChartFigures, CardShowsTheWeeksFigures)
{
    const FiguresCase& c = GetParam();
    for (const Seed& s : c.plans) {
        // saveWellness takes the day, then the month.
        await(repo().saveWellness(s.day, 5, DailyWellness(s.am, s.pm, s.glasses, {"", "", ""}, "")));
    }
    // A plan of another month is never counted.
    await(repo().saveWellness(c.selectedDay, 4, DailyWellness(true, true, 8, {"", "", ""}, "")));
    select(5, c.selectedDay);
    WeeklyWellnessChart chart(*container);
    chart.resize(420, 320);
    chart.show();
    // The card reads the plans asynchronously, so this waits for the summary and the goal chip
    // together; on timeout the actual texts are printed.
    ASSERT_TRUE(waitUntil([&] { return chart.summaryText() == c.summary && chart.chip(2)->text() == c.chips[2]; }))
        << chart.summaryText().toStdString() << " / " << chart.chip(2)->text().toStdString();
    EXPECT_EQ(chart.chip(0)->text(), c.chips[0]);
    EXPECT_EQ(chart.chip(1)->text(), c.chips[1]);
    // values() holds the targets at once, while the drawn bars are waited for separately through
    // shownValue.
    EXPECT_EQ(chart.bars()->values(), c.bars);
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < 7; ++i) {
            if (chart.bars()->shownValue(i) != c.bars[std::size_t(i)]) {
                return false;
            }
        }
        return true;
    }));
}

// The goal is total glasses over 7 × 8 = 56. Sixteen glasses give 2.29, shown 2.3, and 29%. 84
// give 150%, so the figure is not capped. 7 give 12.5%, shown 13%. In the last case day 27 falls
// before the week, so only the 5 glasses of day 31 count: 0.71, shown 0.7, and 9%.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeeklyChartFigures,
    ::testing::Values(
        FiguresCase{"NoPlans", 18, {}, "Promedio 0.0 vasos/día · 0 días rutina completa", {"AM 0/7", "PM 0/7", "Meta 0%"},
                    {0, 0, 0, 0, 0, 0, 0}},
        FiguresCase{"SixteenGlassesOneCompleteDay",
                    18,
                    {{16, true, true, 8}, {19, true, false, 8}},
                    "Promedio 2.3 vasos/día · 1 días rutina completa",
                    {"AM 2/7", "PM 1/7", "Meta 29%"},
                    {8, 0, 0, 8, 0, 0, 0}},
        FiguresCase{"TwelveEveryDay",
                    18,
                    {{16, true, true, 12}, {17, true, true, 12}, {18, true, true, 12}, {19, true, true, 12},
                     {20, true, true, 12}, {21, true, true, 12}, {22, true, true, 12}},
                    "Promedio 12.0 vasos/día · 7 días rutina completa",
                    {"AM 7/7", "PM 7/7", "Meta 150%"},
                    {12, 12, 12, 12, 12, 12, 12}},
        FiguresCase{"OneDayOfSeven", 18, {{22, false, true, 7}}, "Promedio 1.0 vasos/día · 0 días rutina completa",
                    {"AM 0/7", "PM 1/7", "Meta 13%"}, {0, 0, 0, 0, 0, 0, 7}},
        // Wednesday and day 30: the days are 28..31 then 31 three times; day 31 fills the fourth bar only.
        FiguresCase{"LastDayOnceAtTheMonthEnd", 30, {{31, true, true, 5}, {27, true, true, 8}},
                    "Promedio 0.7 vasos/día · 1 días rutina completa", {"AM 1/7", "PM 1/7", "Meta 9%"},
                    {0, 0, 0, 5, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<FiguresCase>& info) { return std::string(info.param.name); });

class WeeklyChartTest : public WellnessTest {};

TEST_F(WeeklyChartTest, AnotherSelectedDayReadsItsOwnWeek)
{
    await(repo().saveWellness(3, 5, DailyWellness(true, false, 6, {"", "", ""}, "")));
    select(5, 18);
    WeeklyWellnessChart chart(*container);
    chart.show();
    // settledReadings counts finished readings, so 1 means the first week's figures are final
    // before the day changes.
    ASSERT_TRUE(waitUntil([&] { return chart.settledReadings() == 1; }));
    EXPECT_EQ(chart.chip(0)->text(), "AM 0/7");
    select(5, 3);  // Wednesday: the week starts at day 1
    // The days follow the selection at once, before the new reading finishes.
    EXPECT_EQ(chart.days(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(waitUntil([&] { return chart.chip(0)->text() == "AM 1/7"; }));
    // 6 glasses over 7 days is 0.86, shown 0.9. Day 3 is the third of days 1 to 7, so the third
    // bar holds the 6.
    EXPECT_EQ(chart.summaryText(), "Promedio 0.9 vasos/día · 0 días rutina completa");
    EXPECT_EQ(chart.bars()->values(), (std::array<int, 7>{0, 0, 6, 0, 0, 0, 0}));
}

TEST_F(WeeklyChartTest, FailedReadingShowsZeros)
{
    await(repo().saveWellness(18, 5, DailyWellness(true, true, 6, {"", "", ""}, "")));
    select(5, 18);
    // The database is closed before the chart exists, so its only reading fails.
    await(database->close());
    WeeklyWellnessChart chart(*container);
    chart.show();
    ASSERT_TRUE(waitUntil([&] { return chart.settledReadings() == 1; }));
    // A failed reading shows the same zeros as a week without plans.
    EXPECT_EQ(chart.summaryText(), "Promedio 0.0 vasos/día · 0 días rutina completa");
    EXPECT_EQ(chart.chip(2)->text(), "Meta 0%");
}

TEST(WellnessBarChart, DayLettersClampThePosition)
{
    // −1 gives L, and 9 gives D, the same letter as position 6.
    EXPECT_EQ(WellnessBarChart::dayLetter(-1), "L");
    EXPECT_EQ(WellnessBarChart::dayLetter(2), "X");
    EXPECT_EQ(WellnessBarChart::dayLetter(6), "D");
    EXPECT_EQ(WellnessBarChart::dayLetter(9), "D");
}

}  // namespace
}  // namespace plenora::test
