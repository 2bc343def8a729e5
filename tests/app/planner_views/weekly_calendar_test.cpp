/*
 * Tests for the weekly page: seven day cards from Monday to Sunday, each showing its events and
 * its self-care state. The checks cover weeks across a year end, where reads span two months and
 * each card writes to its own month. They also cover routine taps creating or merging plans, the
 * chevrons moving seven days, the today ring, and the last of several quick loads winning. open
 * selects a date and then calls settle, which waits until every started load has ended and the
 * live event lists have delivered.
 */
#include "features/calendar/weekly_calendar_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "core/theme/themed_label.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/calendar/weekly_calendar_screen_state.h"
#include "features/calendar/weekly_day_card.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/glass_button.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/routine_toggle.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/self_care_tracker.h"
#include "support/settle.h"

#include <QTest>

namespace plenora::test {
namespace {

class WeeklyCalendarTest : public PlannerTest {
protected:
    DailyPlanRepository& plansRepo() { return *container->read(dailyPlanRepositoryProvider); }
    CalendarRepository& eventsRepo() { return *container->read(calendarRepositoryProvider); }

    // Made 600 wide and settled before returning.
    WeeklyCalendarScreen* open(const QDate& date)
    {
        setSelectedDate(*container, date);
        auto* screen = openPage<WeeklyCalendarScreen>(600);
        settle(screen);
        return screen;
    }
    // Waits until every load started has ended and the event lists have arrived.
    void settle(WeeklyCalendarScreen* screen)
    {
        WeeklyCalendarScreenState* s = screen->state();
        // Loads started and settled are counters on the page state, and equal counts mean no load
        // is still running.
        ASSERT_TRUE(waitUntil([s] { return s->loadsSettled() == s->loadsStarted(); }));
        test::settle(db());  // the live lists' first rows
    }
    // The helper takes month then day, while saveWellness takes day then month.
    void storeGlasses(int month, int day, int glasses)
    {
        await(plansRepo().saveWellness(day, month, DailyWellness().copyWith({.hydrationGlasses = glasses})));
    }
    // nullopt when no plan is stored for that day.
    std::optional<DailyPlan> plan(int month, int day) { return await(plansRepo().getPlan(month, day)); }
};

TEST_F(WeeklyCalendarTest, AWeekAcrossTheYearEndReadsBothMonthsAndWritesEachCardsOwnMonth)
{
    // addEvent takes day, month, optional hour and title: 29 December at 7, 2 January untimed, and
    // 2 December, which must not show on the 2 January card.
    await(eventsRepo().addEvent(29, 11, 7, QStringLiteral("Cena")));
    await(eventsRepo().addEvent(2, 0, std::nullopt, QStringLiteral("Reyes <b>magos</b>")));
    await(eventsRepo().addEvent(2, 11, 9, QStringLiteral("De diciembre, no de enero")));
    storeGlasses(0, 1, 3);
    storeGlasses(11, 30, 5);

    // 30 December 2026 falls in the week from Monday 28 December to Sunday 3 January, so months 11
    // and 0 are both read.
    WeeklyCalendarScreen* screen = open(QDate(2026, 12, 30));
    ASSERT_TRUE(waitUntil([&] { return screen->cards()[5]->lines() == QStringList{"Reyes <b>magos</b>"}; }));
    EXPECT_EQ(screen->heading()->title(), "Semana");
    EXPECT_EQ(screen->heading()->subtitle(), "28 dic – 3 ene");
    // The months watched are in week order, December first.
    EXPECT_EQ(screen->state()->watchedMonths(), (QList<int>{11, 0}));

    struct Card {
        QDate date;
        QString letter;
        QStringList lines;
        int glasses;
    };
    const QString none = WeeklyDayCard::kNoEvents;
    // A timed event is shown as "07:00 · title", and an empty day shows kNoEvents. Glasses match
    // the two days stored above, 30 December and 1 January.
    const Card expected[] = {
        {QDate(2026, 12, 28), "L", {none}, 0},
        {QDate(2026, 12, 29), "M", {"07:00 · Cena"}, 0},
        {QDate(2026, 12, 30), "X", {none}, 5},
        {QDate(2026, 12, 31), "J", {none}, 0},
        {QDate(2027, 1, 1), "V", {none}, 3},
        {QDate(2027, 1, 2), "S", {"Reyes <b>magos</b>"}, 0},
        {QDate(2027, 1, 3), "D", {none}, 0},
    };
    for (int i = 0; i < 7; ++i) {
        WeeklyDayCard* card = screen->cards()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(card->date(), expected[i].date);
        EXPECT_EQ(card->badge()->day(), expected[i].date.day());
        EXPECT_EQ(card->badge()->letter(), expected[i].letter);
        EXPECT_EQ(card->lines(), expected[i].lines);
        // Each card has eight glasses; the first n are filled for n stored.
        for (int g = 0; g < 8; ++g) {
            EXPECT_EQ(card->selfCare()->glass(g)->isFilled(), g < expected[i].glasses) << g;
        }
    }
    // Every label uses plain text, so the markup in an event title is shown as written, not
    // rendered.
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }

    // A glass on 2 January writes month 0, day 2, and the card shows it after the reload.
    screen->cards()[5]->selfCare()->glass(1)->click();
    // Clicking glass index 1 stores two glasses on month 0, day 2; nothing is written to December
    // 2.
    ASSERT_TRUE(waitUntil([&] { return screen->cards()[5]->selfCare()->glass(1)->isFilled(); }));
    ASSERT_TRUE(plan(0, 2));
    EXPECT_EQ(plan(0, 2)->hydrationGlasses(), 2);
    EXPECT_FALSE(plan(11, 2));
    // AM on 31 December writes December.
    screen->cards()[3]->selfCare()->morningToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->cards()[3]->selfCare()->morningToggle()->isDone(); }));
    EXPECT_TRUE(plan(11, 31)->skincareAm());
}

TEST_F(WeeklyCalendarTest, RoutineTapOnADayWithoutAPlanCreatesOneWithOnlyThatRoutine)
{
    WeeklyCalendarScreen* screen = open(QDate(2025, 6, 18));
    EXPECT_TRUE(plans().empty());
    // 18 June 2025 is a Wednesday, so card 1 is Tuesday 17 June, stored as month 5, day 17.
    WeeklyDayCard* tuesday = screen->cards()[1];
    EXPECT_FALSE(tuesday->selfCare()->morningToggle()->isDone());
    tuesday->selfCare()->morningToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return tuesday->selfCare()->morningToggle()->isDone(); }));
    ASSERT_EQ(plans().size(), 1u);
    const DailyPlan p = plans().front();
    EXPECT_EQ(p.atemporalMonth(), 5);
    EXPECT_EQ(p.atemporalDay(), 17);
    EXPECT_TRUE(p.skincareAm());
    EXPECT_FALSE(p.skincarePm());
    EXPECT_EQ(p.hydrationGlasses(), 0);
    // The new plan has only morning skincare set: no evening, no glasses and no time blocks.
    EXPECT_FALSE(p.timeBlocks());

    // A second tap turns it off again; PM stays off.
    tuesday->selfCare()->morningToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return !tuesday->selfCare()->morningToggle()->isDone(); }));
    EXPECT_FALSE(plan(5, 17)->skincareAm());
    EXPECT_EQ(plans().size(), 1u);
}

TEST_F(WeeklyCalendarTest, CardTapsKeepWhatOtherViewsSavedAfterTheWeekWasRead)
{
    WeeklyCalendarScreen* screen = open(QDate(2025, 6, 18));
    // Saved elsewhere after the week was read: a brain dump, gratitude and the home panel's glasses.
    DailyPlanRepository::PlanChanges elsewhere;
    // Applied to the stored wellness after the page has already read the week.
    elsewhere.wellnessFrom = [](const DailyWellness& stored) {
        return stored.copyWith({.hydrationGlasses = 4,
                                .gratitude = QStringList{"sol", "", "mar"},
                                .brainDump = QStringLiteral("ideas sueltas")});
    };
    await(plansRepo().savePlan(18, 5, elsewhere));

    WeeklyDayCard* wednesday = screen->cards()[2];
    // The evening tap has to merge with what is stored now, keeping the brain dump, the gratitude
    // list and the four glasses saved elsewhere.
    wednesday->selfCare()->eveningToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return wednesday->selfCare()->eveningToggle()->isDone(); }));
    std::optional<DailyPlan> p = plan(5, 18);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->skincarePm());
    EXPECT_EQ(p->brainDump(), "ideas sueltas");
    EXPECT_EQ(p->hydrationGlasses(), 4);
    EXPECT_EQ(DailyWellness::fromPlan(p).gratitude(), (QStringList{"sol", "", "mar"}));
    // The reload shows the glasses saved elsewhere too.
    EXPECT_TRUE(wednesday->selfCare()->glass(3)->isFilled());

    // Glass index 6 sets seven glasses, and the brain dump still survives.
    wednesday->selfCare()->glass(6)->click();
    ASSERT_TRUE(waitUntil([&] { return wednesday->selfCare()->glass(6)->isFilled(); }));
    EXPECT_EQ(plan(5, 18)->brainDump(), "ideas sueltas");
    EXPECT_EQ(plan(5, 18)->hydrationGlasses(), 7);
}

TEST_F(WeeklyCalendarTest, ChevronsMoveSevenCalendarDaysAcrossYearEndsAndDaylightSavingChanges)
{
    struct Case {
        QDate from;
        int shift;
        QDate to;
        QString range;
    };
    // Each chevron moves the selected date by seven calendar days. The subtitle shows the
    // Monday-to-Sunday week of the new date; for example, 2 January 2026 minus seven is 26
    // December, in the week 22–28 December.
    const Case cases[] = {
        {QDate(2025, 12, 29), +7, QDate(2026, 1, 5), "5 ene – 11 ene"},
        {QDate(2026, 1, 2), -7, QDate(2025, 12, 26), "22 dic – 28 dic"},
        {QDate(2026, 3, 25), +7, QDate(2026, 4, 1), "30 mar – 5 abr"},   // clocks go forward on 29 March
        {QDate(2026, 10, 28), -7, QDate(2026, 10, 21), "19 oct – 25 oct"},  // and back on 25 October
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        // The old window and its page are deleted before the next case's page is made.
        window.reset();
        window = std::make_unique<QWidget>();
        WeeklyCalendarScreen* screen = open(c.from);
        (c.shift > 0 ? screen->nextWeekButton() : screen->previousWeekButton())->click();
        settle(screen);
        EXPECT_EQ(container->read(selectedDateProvider).date(), c.to);
        // The selected year follows the date across a year end.
        EXPECT_EQ(container->read(selectedYearProvider), c.to.year());
        EXPECT_EQ(screen->heading()->subtitle(), c.range);
        // The first card is always a Monday, and the seventh is six days later.
        EXPECT_EQ(screen->cards()[0]->date().dayOfWeek(), 1);
        EXPECT_EQ(screen->cards()[0]->date().daysTo(screen->cards()[6]->date()), 6);
    }
}

TEST_F(WeeklyCalendarTest, OnlyTodaysBadgeIsRingedAndTheLastLoadWins)
{
    storeGlasses(5, 25, 6);  // Wednesday of the next week
    WeeklyCalendarScreen* screen = open(QDate(2025, 6, 16));  // today is Wednesday 18 June
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(screen->cards()[i]->badge()->isToday(), i == 2) << i;
    }
    // Two quick shifts: the week shown is the one selected last.
    screen->nextWeekButton()->click();
    screen->nextWeekButton()->click();
    screen->previousWeekButton()->click();
    settle(screen);
    // Card 2 is 25 June, and glass 5 is filled from the six glasses stored for that day.
    EXPECT_EQ(screen->cards()[2]->date(), QDate(2025, 6, 25));
    EXPECT_TRUE(screen->cards()[2]->selfCare()->glass(5)->isFilled());
    for (WeeklyDayCard* card : screen->cards()) {
        EXPECT_FALSE(card->badge()->isToday());
    }

    // A date chosen elsewhere while the page stands moves the week too.
    setSelectedDate(*container, QDate(2025, 6, 19));
    settle(screen);
    EXPECT_EQ(screen->cards()[0]->date(), QDate(2025, 6, 16));
    EXPECT_FALSE(screen->cards()[2]->selfCare()->glass(0)->isFilled());
}

TEST_F(WeeklyCalendarTest, ACardOpensItsDayAndTheBackArrowReturnsToTheMonth)
{
    platform::RouterModel& router = routerAt(QStringLiteral("/calendario/semanal"));
    WeeklyCalendarScreen* screen = open(QDate(2026, 12, 30));
    // The card of 2 January 2027: the year moves with it.
    WeeklyDayCard* card = screen->cards()[5];
    // The 2 January 2027 card sets the full date, so the year moves from 2026 to 2027.
    QTest::mouseClick(card->nameLabel(), Qt::LeftButton);
    ASSERT_TRUE(locationBecomes(QStringLiteral("/calendario/diario")));
    EXPECT_EQ(container->read(selectedDateProvider).date(), QDate(2027, 1, 2));
    // Opening the day leaves the router with nothing to pop.
    EXPECT_FALSE(router.canPop());

    router.go(QStringLiteral("/calendario/semanal"));
    screen = open(QDate(2026, 12, 30));
    // The back arrow goes to the monthly page.
    screen->backButton()->click();
    ASSERT_TRUE(locationBecomes(QStringLiteral("/calendario/mensual")));
}

}  // namespace
}  // namespace plenora::test
