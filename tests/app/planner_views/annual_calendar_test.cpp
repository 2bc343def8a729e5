/*
 * Tests the annual calendar page. It checks how grid width sets the column count, the card shape
 * and spacing, the heading, and which months mark today or the selection. It also checks that
 * tabs, cards and buttons change the selected-date providers in the container and the router
 * location. open sets the selected date before the page is built and then runs pending events, so
 * layout and data are in place before any check.
 */
#include "features/calendar/annual_calendar_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "core/providers/timeless_mode.h"
#include "platform/ui/aspect_grid_layout.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/script_heading.h"

#include <QTest>

namespace plenora::test {
namespace {

class AnnualCalendarTest : public PlannerTest {
protected:
    // The date is set first so the page is built on it. Processing events lets layout and provider
    // updates finish.
    AnnualCalendarScreen* open(const QDate& date, int width = 1000)
    {
        setSelectedDate(*container, date);
        auto* screen = openPage<AnnualCalendarScreen>(width);
        QCoreApplication::processEvents();
        return screen;
    }
    // How many cards stand in the first row.
    static int firstRow(AnnualCalendarScreen* screen)
    {
        // Counts the cards whose top edge equals the first card's, which is the number of columns.
        int n = 0;
        for (GlassCard* card : screen->cards()) {
            n += card->y() == screen->cards()[0]->y() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(AnnualCalendarTest, FourColumnsOnlyAboveSixHundredOfGridWidth)
{
    // The break is strict: a grid width of 600 still gives 3 columns and 601 gives 4.
    EXPECT_EQ(AnnualCalendarScreen::columnsFor(600), 3);
    EXPECT_EQ(AnnualCalendarScreen::columnsFor(601), 4);
    AnnualCalendarScreen* screen = open(QDate(2025, 6, 18));
    for (int gridWidth : {600, 601, 400, 900}) {
        screen->gridBox()->setFixedWidth(gridWidth);
        // activate recomputes the layout at once for the new fixed width, before events run.
        screen->gridLayout()->activate();
        QCoreApplication::processEvents();
        EXPECT_EQ(firstRow(screen), gridWidth > 600 ? 4 : 3) << gridWidth;
        const QRect card = screen->cards()[0]->geometry();
        // Cards keep width over height near 0.95. Since right() is x+width−1, the next card's x
        // minus right() minus 1 is the gap, 16 within 1.
        EXPECT_NEAR(double(card.width()) / card.height(), 0.95, 0.02) << gridWidth;
        EXPECT_NEAR(screen->cards()[1]->x() - card.right() - 1, 16, 1) << gridWidth;
    }
}

TEST_F(AnnualCalendarTest, TheSubtitleNamesTheRealYearAndOnlyTodaysMonthMarksADay)
{
    AnnualCalendarScreen* screen = open(QDate(2024, 2, 10));
    // Timeless mode is expected to be on here. With 2024 selected, no month marks today, and only
    // February (index 1) is the selected month.
    ASSERT_TRUE(container->read(timelessModeProvider));
    EXPECT_EQ(screen->heading()->title(), "Calendario Anual");
    EXPECT_EQ(screen->heading()->titleSize(), 36);
    EXPECT_EQ(screen->heading()->subtitle(), "12 meses con días reales — referencia 2024");
    for (AnnualMonthView* view : screen->monthViews()) {
        EXPECT_EQ(view->todayDay(), 0) << view->month();
        EXPECT_EQ(view->isSelectedMonth(), view->month() == 1);
    }
    // Today is 18 June 2025.
    setSelectedDate(*container, QDate(2025, 3, 1));
    // The subtitle follows the selected year, not the current one.
    EXPECT_EQ(screen->heading()->subtitle(), "12 meses con días reales — referencia 2025");
    for (AnnualMonthView* view : screen->monthViews()) {
        // Only June (index 5) of 2025 marks today, day 18.
        EXPECT_EQ(view->todayDay(), view->month() == 5 ? 18 : 0) << view->month();
    }
}

TEST_F(AnnualCalendarTest, TabsChangeOnlyTheMonthCardsOpenTheMonthAndTodayKeepsTheSelectedDate)
{
    platform::RouterModel& router = routerAt(QStringLiteral("/calendario/anual"));
    AnnualCalendarScreen* screen = open(QDate(2025, 3, 12));
    const QRectF tab = screen->monthTabs()->geometryNow().tab(7);
    // A tab click moves the selected month to August (7) but keeps day 12 and stays on the annual
    // route.
    QTest::mouseClick(screen->monthTabs(), Qt::LeftButton, {}, tab.center().toPoint());
    EXPECT_EQ(container->read(selectedMonthProvider), 7);
    EXPECT_EQ(container->read(selectedDayProvider), 12);
    EXPECT_EQ(router.currentLocation(), "/calendario/anual");
    EXPECT_TRUE(screen->monthViews()[7]->isSelectedMonth());

    // Clicking November's card (index 10) opens the monthly view with that month selected.
    QTest::mouseClick(screen->cards()[10], Qt::LeftButton);
    ASSERT_TRUE(locationBecomes(QStringLiteral("/calendario/mensual")));
    EXPECT_EQ(container->read(selectedMonthProvider), 10);

    struct Case {
        const char* button;
        const char* location;
    };
    for (const Case& c : {Case{"Vista mensual", "/calendario/mensual"}, Case{"Vista semanal", "/calendario/semanal"},
                          Case{"Hoy", "/calendario/diario"}}) {
        // Each case starts again on the annual route with a freshly opened page.
        router.go(QStringLiteral("/calendario/anual"));
        screen = open(QDate(2025, 3, 12));
        QPushButton* b = QString::fromUtf8(c.button) == "Hoy"            ? screen->todayButton()
                         : QString::fromUtf8(c.button) == "Vista mensual" ? screen->monthButton()
                                                                          : screen->weekButton();
        EXPECT_EQ(b->text(), QString::fromUtf8(c.button));
        b->click();
        ASSERT_TRUE(locationBecomes(QString::fromLatin1(c.location)));
        // These buttons leave no earlier location on the router to pop back to.
        EXPECT_FALSE(router.canPop());
        // Even "Hoy" leaves the selected date at 12 March 2025.
        EXPECT_EQ(container->read(selectedDateProvider).date(), QDate(2025, 3, 12)) << c.button;
    }
}

}  // namespace
}  // namespace plenora::test
