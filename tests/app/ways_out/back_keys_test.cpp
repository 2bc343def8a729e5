// Escape, Alt+Left and the mouse's back button leave the page on top wherever the focus is in
// the window, also once the card or cell that was clicked to get there (and had the focus) is
// gone; the page on top takes the focus when it is shown.
#include "app/ways_out/ways_out_fixture.h"
#include "core/theme/themed_label.h"
#include "features/calendar/daily_calendar_screen.h"
#include "features/calendar/month_day_grid.h"
#include "features/calendar/monthly_calendar_screen.h"
#include "features/calendar/weekly_calendar_screen.h"
#include "features/calendar/weekly_day_card.h"
#include "features/habits/games/games_hub_screen.h"
#include "features/wellness/brain_dump_fab.h"
#include "features/wellness/brain_dump_sheet.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/glass_card.h"
#include "shell/app_shell.h"

#include <functional>

namespace plenora::test {
namespace {

class BackKeysTest : public WaysOutTest {
public:
    // Whether the focus is inside the page on top.
    bool focusOnTop()
    {
        return waitUntil([&] {
            QWidget* page = view->currentPageWidget();
            QWidget* focused = QApplication::focusWidget();
            return page && focused && (focused == page || page->isAncestorOf(focused));
        });
    }
    // A click on the card itself, in its padding (the middle may hold controls of its own).
    void clickCard(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QApplication::processEvents();
    }
    // Opens the daily page from day 15 of the month view, as a click on its cell does.
    void dailyFromMonth()
    {
        router().go(QStringLiteral("/calendario/mensual"));
        auto* month = shownPage<MonthlyCalendarScreen>();
        ASSERT_NE(month, nullptr);
        MonthDayGrid* grid = month->grid();
        int cell = -1;
        ASSERT_TRUE(waitUntil([&] {
            for (int k = 0; k < grid->cells().size(); ++k) {
                if (grid->cells()[k].day == 15) {
                    cell = k;
                }
            }
            return cell >= 0;
        }));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier,
                          MonthDayGrid::cellRect(cell, grid->width()).center().toPoint());
        ASSERT_TRUE(at(QStringLiteral("/calendario/diario")));
        ASSERT_NE(shownPage<DailyCalendarScreen>(), nullptr);
    }
    bool left(const QString& location)
    {
        return waitUntil([&] { return router().currentLocation() != location; });
    }
};

TEST_F(BackKeysTest, TheDailyPageOpenedFromAMonthDayGoesBackOnEveryBackKey)
{
    struct Key {
        const char* name;
        std::function<void(BackKeysTest&)> press;
    };
    const std::vector<Key> keys{
        {"Escape", [](BackKeysTest& t) { t.press(Qt::Key_Escape); }},
        {"Alt+Left", [](BackKeysTest& t) { t.press(Qt::Key_Left, Qt::AltModifier); }},
        {"the mouse's back button", [](BackKeysTest& t) { t.pressMouseBack(t.shell()->mainColumn()->bar()); }},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        dailyFromMonth();
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(focusOnTop());
        key.press(*this);
        EXPECT_TRUE(left(QStringLiteral("/calendario/diario")));
    }
}

TEST_F(BackKeysTest, TheDailyPageOpenedFromAWeekCardGoesBackOnEscape)
{
    router().go(QStringLiteral("/calendario/semanal"));
    auto* week = shownPage<WeeklyCalendarScreen>();
    ASSERT_NE(week, nullptr);
    ASSERT_TRUE(waitUntil([&] { return week->cards().size() == 7; }));
    // The day's name on its card, as the user taps it.
    QTest::mouseClick(week->cards()[2]->nameLabel(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/calendario/diario")));
    ASSERT_NE(shownPage<DailyCalendarScreen>(), nullptr);
    EXPECT_TRUE(focusOnTop());
    press(Qt::Key_Escape);
    EXPECT_TRUE(left(QStringLiteral("/calendario/diario")));
}

TEST_F(BackKeysTest, TheMonthViewGoesBackOnEscapeOnceTheBrainDumpSheetClosed)
{
    router().go(QStringLiteral("/calendario/mensual"));
    ASSERT_NE(shownPage<MonthlyCalendarScreen>(), nullptr);
    shell()->findChild<BrainDumpFab*>()->click();
    BrainDumpSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = window->findChild<BrainDumpSheet*>();
        return sheet && !sheet->isLoading();
    }));
    QTest::keyClicks(sheet->editor(), QStringLiteral("Idea"));
    sheet->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<BrainDumpSheet*>() == nullptr; }));
    EXPECT_TRUE(focusOnTop());
    press(Qt::Key_Escape);
    EXPECT_TRUE(left(QStringLiteral("/calendario/mensual")));
}

TEST_F(BackKeysTest, TheGamesHubGoesBackOnEscapeAfterAGameWasLeft)
{
    router().push(QStringLiteral("/juegos"));
    auto* hub = shownPage<GamesHubScreen>();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->lists().isEmpty());
    ASSERT_FALSE(hub->lists()[0]->cards().isEmpty());
    clickCard(hub->lists()[0]->cards()[0]);
    ASSERT_TRUE(left(QStringLiteral("/juegos")));
    press(Qt::Key_Escape);
    ASSERT_TRUE(at(QStringLiteral("/juegos")));
    EXPECT_TRUE(focusOnTop());
    press(Qt::Key_Escape);
    EXPECT_TRUE(left(QStringLiteral("/juegos")));
}

}  // namespace
}  // namespace plenora::test
