// A month tab shows the new month's days and bars at once, from what was read of that month,
// and the month's own live list then takes over.
#include "features/calendar/monthly_calendar_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "data/repositories/calendar_repository.h"
#include "features/calendar/month_day_grid.h"
#include "shared/widgets/month_tab_bar.h"
#include "support/settle.h"

#include <QTest>

namespace plenora::test {
namespace {

class MonthTabTest : public PlannerTest {
protected:
    CalendarRepository& eventsRepo() { return *container->read(calendarRepositoryProvider); }

    static int barsOn(MonthlyCalendarScreen* screen, int day)
    {
        for (const MonthGridModel::Cell& c : screen->grid()->cells()) {
            if (c.day == day) {
                return c.bars;
            }
        }
        return -1;
    }
    void clickTab(MonthlyCalendarScreen* screen, int month0)
    {
        const QRectF tab = screen->monthTabs()->geometryNow().tab(month0);
        QTest::mouseClick(screen->monthTabs(), Qt::LeftButton, {}, tab.center().toPoint());
    }
    // Lets the page read the months it does not show.
    void settle() { test::settle(db()); }

    // The month page on January 2025, once its own list is on screen (null when it never came).
    MonthlyCalendarScreen* openJanuary2025()
    {
        container->batch([&] {
            container->notifier(selectedYearProvider).setState(2025);
            container->notifier(selectedMonthProvider).set(0);
            container->notifier(selectedDayProvider).set(1);
        });
        auto* screen = openPage<MonthlyCalendarScreen>(700);
        if (!waitUntil([&] { return screen->hasEvents(); })) {
            return nullptr;
        }
        settle();
        return screen;
    }
};

TEST_F(MonthTabTest, ATabShowsTheMonthsBarsBeforeItsOwnListArrives)
{
    await(eventsRepo().addEvent(5, 3, std::nullopt, QStringLiteral("abril")));
    await(eventsRepo().addEvent(5, 3, 9, QStringLiteral("abril dos")));
    await(eventsRepo().addEvent(20, 7, std::nullopt, QStringLiteral("agosto")));
    MonthlyCalendarScreen* screen = openJanuary2025();
    ASSERT_NE(screen, nullptr);

    struct Case {
        int month0;
        int day;
        int bars;
    };
    const Case cases[] = {{3, 5, 2}, {7, 20, 1}, {1, 5, 0}, {3, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month0);
        clickTab(screen, c.month0);
        // Right after the tap, without the event loop: the month's grid with its bars.
        EXPECT_EQ(screen->barsMonth(), c.month0);
        EXPECT_EQ(barsOn(screen, c.day), c.bars);
        EXPECT_FALSE(screen->hasEvents()) << "the month's own list is still on its way";
        ASSERT_TRUE(waitUntil([&] { return screen->hasEvents(); }));
        EXPECT_EQ(barsOn(screen, c.day), c.bars);
    }
}

TEST_F(MonthTabTest, AnOlderReadOfAMonthGivesWayToItsLiveList)
{
    MonthlyCalendarScreen* screen = openJanuary2025();
    ASSERT_NE(screen, nullptr);
    // Written after the page read March: the tab first shows what it read, then the new event.
    await(eventsRepo().addEvent(9, 2, std::nullopt, QStringLiteral("nuevo")));
    clickTab(screen, 2);
    EXPECT_EQ(screen->barsMonth(), 2);
    EXPECT_TRUE(waitUntil([&] { return screen->hasEvents() && barsOn(screen, 9) == 1; }));
    // Back to January and to March again: March's last list is at hand.
    clickTab(screen, 0);
    clickTab(screen, 2);
    EXPECT_EQ(barsOn(screen, 9), 1);
}

}  // namespace
}  // namespace plenora::test
