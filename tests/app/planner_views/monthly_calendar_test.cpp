/*
 * Tests for the monthly calendar page. They cover the day grid (leading blanks by weekday, no
 * trailing cells), event bars, the selected and today marks, month tabs that clamp the selected
 * day, hour parsing, the add-event dialog, and the difference between a long press and a tap on a
 * day. Months are zero-based throughout, so 5 is June. open sets year, month and day in one batch
 * and waits for events before returning. addThroughDialog fills a dialog already on screen and
 * then awaits the task that showed it.
 */
#include "features/calendar/monthly_calendar_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "core/providers/timeless_mode.h"
#include "data/repositories/calendar_repository.h"
#include "features/calendar/add_event_dialog.h"
#include "features/calendar/month_day_grid.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/script_heading.h"

#include <QTest>

namespace plenora::test {
namespace {

class MonthlyCalendarTest : public PlannerTest {
protected:
    // Looked up in the container on each call, so it follows whichever container the test
    // currently holds.
    CalendarRepository& eventsRepo() { return *container->read(calendarRepositoryProvider); }

    // month0 is zero-based; the page is made 700 wide.
    MonthlyCalendarScreen* open(int year, int month0, int day)
    {
        // All three selections are set in one batch before the page exists, so its first build
        // reads them.
        container->batch([&] {
            container->notifier(selectedYearProvider).setState(year);
            container->notifier(selectedMonthProvider).set(month0);
            container->notifier(selectedDayProvider).set(day);
        });
        auto* screen = openPage<MonthlyCalendarScreen>(700);
        // Returns only after the page has loaded its events, plus one more event pass before the
        // caller's checks.
        EXPECT_TRUE(waitUntil([screen] { return screen->hasEvents(); }));
        QCoreApplication::processEvents();
        return screen;
    }
    // Counts the leading cells whose day is 0, which are the blanks before day 1. It stops at the
    // first real day or at the end; October 2023, starting on a Sunday, gives 6.
    static int blanks(MonthDayGrid* grid)
    {
        int n = 0;
        while (n < grid->cells().size() && grid->cells()[n].day == 0) {
            ++n;
        }
        return n;
    }
    void clickTab(MonthlyCalendarScreen* screen, int month0)
    {
        // The tab's rectangle comes from the bar's current geometry, and the click lands at its
        // centre.
        const QRectF tab = screen->monthTabs()->geometryNow().tab(month0);
        QTest::mouseClick(screen->monthTabs(), Qt::LeftButton, {}, tab.center().toPoint());
    }
    // Runs the add-event dialog: fills the fields (a field left alone when none) and presses.
    void addThroughDialog(QCoro::Task<void> task, const QString& expectedTitle, std::optional<QString> title,
                          std::optional<QString> hour, const QString& button)
    {
        // Expects exactly two line edits, title first and hour second. The hour field starts with
        // "9" as both its text and its placeholder, which is why an untouched hour stores 9.
        platform::ui::Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(dialogTitle(d), expectedTitle);
        const QList<QLineEdit*> fields = d->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[1]->text(), "9");
        EXPECT_EQ(fields[1]->placeholderText(), "9");
        if (title) {
            fields[0]->setText(*title);
        }
        if (hour) {
            fields[1]->setText(*hour);
        }
        // An empty button label means dismissing the dialog instead of pressing a button.
        if (button.isEmpty()) {
            d->dismiss();
        } else {
            press(d, button);
        }
        // The task is awaited only after the dialog is closed, since the task that showed it ends
        // only then; anything it stores is written before this returns.
        await(std::move(task));
    }
};

TEST_F(MonthlyCalendarTest, TheGridStartsUnderItsWeekdayAndCountsTheMonthsDays)
{
    struct Case {
        int year;
        int month0;
        int blanks;
        int days;
        QString subtitle;  // timeless mode, frozen in 2025: cycle 2
    };
    // blanks is the weekday of the 1st counted from Monday as 0: Monday gives 0, Sunday 6,
    // Thursday 1 Feb 2024 gives 3 and Saturday 1 Feb 2025 gives 5. Cells end exactly on the last
    // day.
    const Case cases[] = {
        {2024, 3, 0, 30, "30 días · Ciclo 2"},   // 1 April 2024 is a Monday
        {2023, 9, 6, 31, "31 días · Ciclo 2"},   // 1 October 2023 is a Sunday
        {2024, 1, 3, 29, "29 días · Ciclo 2"},   // leap February
        {2025, 1, 5, 28, "28 días · Ciclo 2"},
    };
    for (const Case& c : cases) {
        // The trace key packs year and month, for example 202309 for October 2023.
        SCOPED_TRACE(c.year * 100 + c.month0);
        // A fresh window per case drops the previous case's page.
        window = std::make_unique<QWidget>();
        MonthlyCalendarScreen* screen = open(c.year, c.month0, 1);
        EXPECT_EQ(blanks(screen->grid()), c.blanks);
        EXPECT_EQ(screen->grid()->cells().size(), c.blanks + c.days) << "no trailing cells";
        EXPECT_EQ(screen->grid()->cells().back().day, c.days);
        EXPECT_EQ(screen->heading()->subtitle(), c.subtitle);
    }
    // headingTitle is static, so it is checked without a page: month0 1 gives "Mes FEB".
    EXPECT_EQ(MonthlyCalendarScreen::headingTitle(1), "Mes FEB");
    // With timeless mode off, the subtitle shows the year instead of the cycle.
    await(container->notifier(timelessModeProvider).toggle(false));
    window = std::make_unique<QWidget>();
    MonthlyCalendarScreen* screen = open(2024, 1, 1);
    EXPECT_EQ(screen->heading()->title(), "Mes FEB");
    EXPECT_EQ(screen->heading()->subtitle(), "29 días · 2024");
}

TEST_F(MonthlyCalendarTest, DaysShowAtMostTwoBarsAndTheSelectedAndTodaysBorders)
{
    // Three untimed events on 10 June, one timed event on 11 June, and one in July that must not
    // mark June's grid.
    for (const char* title : {"uno", "dos", "tres"}) {
        await(eventsRepo().addEvent(10, 5, std::nullopt, QString::fromLatin1(title)));
    }
    await(eventsRepo().addEvent(11, 5, 8, QStringLiteral("solo")));
    await(eventsRepo().addEvent(10, 6, 8, QStringLiteral("otro mes")));
    MonthlyCalendarScreen* screen = open(2025, 5, 3);  // June 2025; today is 18 June
    auto cell = [&](int day) { return screen->grid()->cells()[blanks(screen->grid()) + day - 1]; };
    // Day 10 holds three events but shows only two bars.
    ASSERT_TRUE(waitUntil([&] { return cell(10).bars == 2; }));
    EXPECT_EQ(cell(11).bars, 1);
    EXPECT_EQ(cell(12).bars, 0);
    EXPECT_EQ(cell(10).barColor, AppColors::blush);   // day 10: 10 mod 5 = 0
    EXPECT_EQ(cell(11).barColor, AppColors::lavender);
    EXPECT_TRUE(cell(3).selected);
    EXPECT_TRUE(cell(18).today);
    EXPECT_FALSE(cell(3).today);
    // Across the whole grid there is exactly one selected cell and one today cell; the checks
    // above show they are different days, 3 and 18.
    int marked = 0;
    for (const MonthGridModel::Cell& c : screen->grid()->cells()) {
        marked += (c.selected ? 1 : 0) + (c.today ? 1 : 0);
    }
    EXPECT_EQ(marked, 2);

    // A new event shows up through the live list.
    await(eventsRepo().addEvent(12, 5, std::nullopt, QStringLiteral("nuevo")));
    // The page picks up an event added after it opened without being reopened.
    EXPECT_TRUE(waitUntil([&] { return cell(12).bars == 1; }));

    // Another year: no today cell.
    container->notifier(selectedYearProvider).setState(2026);
    for (const MonthGridModel::Cell& c : screen->grid()->cells()) {
        EXPECT_FALSE(c.today) << c.day;
    }
}

TEST_F(MonthlyCalendarTest, MonthTabsLowerTheSelectedDayToTheMonthsLength)
{
    struct Case {
        int from;
        int day;
        int to;
        int dayAfter;
    };
    // The selected day is lowered to the target month's length and never raised: 31 January
    // becomes 30 in April and 28 in February 2025. 30 April stays 30 in May, and 15 March stays 15
    // in February.
    const Case cases[] = {
        {0, 31, 3, 30},  // January 31 → April: 30
        {0, 31, 1, 28},  // → February 2025: 28
        {3, 30, 4, 30},  // → a longer month: unchanged
        {2, 15, 1, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        window = std::make_unique<QWidget>();
        MonthlyCalendarScreen* screen = open(2025, c.from, c.day);
        clickTab(screen, c.to);
        // Both selections are read right after the click, so the tab updates them at once.
        EXPECT_EQ(container->read(selectedMonthProvider), c.to);
        EXPECT_EQ(container->read(selectedDayProvider), c.dayAfter);
        // The loaded events' month and the tab bar's selection follow later, hence the wait.
        EXPECT_TRUE(waitUntil([&] { return screen->eventsMonth() == c.to && screen->monthTabs()->selectedMonth() == c.to; }));
    }
}

TEST_F(MonthlyCalendarTest, TheHourFieldIsReadAsAWholeNumberOrNone)
{
    struct Case {
        const char* text;
        std::optional<int> hour;
    };
    // The parser trims spaces, accepts a sign and leading zeros, and applies no hour range, so -3
    // and 25 come back as they are. It rejects empty or blank text, decimals, trailing text, a
    // lone sign, values beyond int, and non-ASCII digits.
    const Case cases[] = {
        {"9", 9}, {" 14 ", 14}, {"+7", 7}, {"-3", -3}, {"25", 25}, {"007", 7},
        {"", std::nullopt}, {"  ", std::nullopt}, {"9.5", std::nullopt}, {"9 h", std::nullopt},
        {"abc", std::nullopt}, {"+", std::nullopt}, {"99999999999", std::nullopt}, {"٣", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseEventHour(QString::fromUtf8(c.text)), c.hour) << c.text;
    }
}

TEST_F(MonthlyCalendarTest, TheAddEventDialogStoresOnlyATitledEventWithTheHourAsTyped)
{
    MonthlyCalendarScreen* screen = open(2025, 3, 31);  // April, day 31 kept by a direct set
    // The add button uses the clamped day, so day 31 in April becomes 30.
    EXPECT_EQ(screen->addButtonDay(), 30);

    // The add button: the clamped day, the hour untouched → 9.
    screen->addButton()->click();
    // The button click already showed the dialog, so the task passed here completes at once. The
    // title comes back trimmed to "Dentista", and the untouched hour gives 9.
    addThroughDialog(QCoro::Task<void>([]() -> QCoro::Task<void> { co_return; }()), "Evento · día 30",
                     QStringLiteral("  Dentista  "), std::nullopt, "Guardar");
    ASSERT_TRUE(waitUntil([&] { return events().size() == 1; }));
    EXPECT_EQ(events()[0].title(), "Dentista");
    EXPECT_EQ(events()[0].atemporalMonth(), 3);
    EXPECT_EQ(events()[0].atemporalDay(), 30);
    EXPECT_EQ(events()[0].startHour(), 9);

    // Cleared hour → no start hour.
    addThroughDialog(showAddEventDialog(window.get(), *container, 3, 2), "Evento · día 2", QStringLiteral("Correr"),
                     QString(), "Guardar");
    // Blank title, cancel and dismissal store nothing.
    addThroughDialog(showAddEventDialog(window.get(), *container, 3, 3), "Evento · día 3", QStringLiteral("   "),
                     QStringLiteral("10"), "Guardar");
    // Cancelling stores nothing.
    addThroughDialog(showAddEventDialog(window.get(), *container, 3, 4), "Evento · día 4", QStringLiteral("No"),
                     std::nullopt, "Cancelar");
    // An empty label dismisses the dialog, which also stores nothing.
    addThroughDialog(showAddEventDialog(window.get(), *container, 3, 5), "Evento · día 5", QStringLiteral("No"),
                     std::nullopt, QString());
    const std::vector<CalendarEvent> stored = events();
    // Of the five dialogs, only "Dentista" on day 30 and "Correr" on day 2 were stored. An emptied
    // hour field stores no start hour, and a title of only spaces stores nothing. Ordered by month
    // and then day, "Correr" comes first.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].atemporalDay(), 2);
    EXPECT_EQ(stored[0].title(), "Correr");
    EXPECT_FALSE(stored[0].startHour());
    // Each stored event adds one queued entry for calendar_events, so the three rejected dialogs
    // added none.
    int queuedEvents = 0;
    for (const Queued& q : queued()) {
        queuedEvents += q.entity == "calendar_events" ? 1 : 0;
    }
    EXPECT_EQ(queuedEvents, 2);
}

TEST_F(MonthlyCalendarTest, ALongPressAddsToThatDayWithoutSelectingItAndATapOpensTheDay)
{
    platform::RouterModel& router = routerAt(QStringLiteral("/calendario/mensual"));
    MonthlyCalendarScreen* screen = open(2025, 5, 3);
    MonthDayGrid* grid = screen->grid();
    const QPoint day20 = grid->rectOfDay(20).center().toPoint();
    // The press is held until the dialog appears, which makes it a long press; the release comes
    // only afterwards.
    QTest::mousePress(grid, Qt::LeftButton, {}, day20);
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, day20);
    EXPECT_EQ(dialogTitle(dialog()), "Evento · día 20");
    // The long press neither selects day 20 nor leaves the monthly location.
    EXPECT_EQ(container->read(selectedDayProvider), 3);
    EXPECT_EQ(router.currentLocation(), "/calendario/mensual");
    dialog()->findChildren<QLineEdit*>()[0]->setText(QStringLiteral("Cumple"));
    press(dialog(), "Guardar");
    ASSERT_TRUE(waitUntil([&] { return events().size() == 1; }));
    EXPECT_EQ(events()[0].atemporalDay(), 20);
    EXPECT_EQ(events()[0].atemporalMonth(), 5);

    // A short tap on day 21 selects it and opens the daily page.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfDay(21).center().toPoint());
    ASSERT_TRUE(locationBecomes(QStringLiteral("/calendario/diario")));
    EXPECT_EQ(container->read(selectedDayProvider), 21);
    EXPECT_EQ(container->read(selectedMonthProvider), 5);

    // Each view is reached afresh: go back to the monthly location and reopen the page.
    router.go(QStringLiteral("/calendario/mensual"));
    screen = open(2025, 5, 21);
    screen->weekButton()->click();
    ASSERT_TRUE(locationBecomes(QStringLiteral("/calendario/semanal")));
    router.go(QStringLiteral("/calendario/mensual"));
    screen = open(2025, 5, 21);
    screen->backButton()->click();
    ASSERT_TRUE(locationBecomes(QStringLiteral("/calendario/anual")));
    // The back arrow leaves the router with nothing to pop.
    EXPECT_FALSE(router.canPop());
}

}  // namespace
}  // namespace plenora::test
