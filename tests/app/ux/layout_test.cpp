#include "ux_fixture.h"

#include "core/theme/themed_label.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/habits_screen.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"
#include "shared/widgets/month_tab_bar.h"

namespace plenora::test {
namespace {

bool insideWindow(QWidget* w, QWidget* window)
{
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    return r.left() >= 0 && r.right() < window->width();
}

TEST_F(RouterViewTest, ALongHabitTitleIsCutInsideItsPanelWithTheFullTextAsTooltip)
{
    const QString title = QStringLiteral("Beber agua 🧘‍♀️ ").repeated(13).left(209);
    ASSERT_EQ(title.size(), 209);
    for (int width : {1280, 700}) {
        SCOPED_TRACE(width);
        window->resize(width, 720);
        tapSection(4);
        auto* habits = current<HabitsScreen>();
        ASSERT_NE(habits, nullptr);
        if (habits->rows().isEmpty()) {
            await(container->read(habitRepositoryProvider)->addHabit(QStringLiteral("daily"), title));
            ASSERT_TRUE(waitUntil([&] { return !habits->rows().isEmpty(); }));
        }
        QApplication::processEvents();
        EXPECT_LE(habits->width(), width);
        HabitWeekRow* row = habits->rows().front();
        ThemedLabel* label = row->titleLabel();
        EXPECT_EQ(label->text(), title);
        EXPECT_TRUE(label->isElided());
        EXPECT_EQ(label->toolTip(), title);
        EXPECT_TRUE(insideWindow(label, window.get()));
        EXPECT_TRUE(insideWindow(row->cell(5), window.get()));
        EXPECT_TRUE(insideWindow(row->cell(6), window.get()));
        EXPECT_TRUE(insideWindow(habits->gamesButton(), window.get()));
    }
    // A short title is shown whole, with no tooltip of its own.
    ThemedLabel shortLabel(QStringLiteral("Agua"), [](Brightness b) { return AppTypography::labelLarge(b); });
    shortLabel.setElideMode(Qt::ElideRight);
    shortLabel.resize(300, 30);
    EXPECT_FALSE(shortLabel.isElided());
    EXPECT_TRUE(shortLabel.toolTip().isEmpty());
}

// The shell as the first frame paints it: one month bar, at the side of a wide window.
TEST_F(RepositoryTest, TheFirstFrameOfTheShellHasOnlyItsOwnMonthBar)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildRouterView(*container, &frame));
    frame.resize(1280, 720);
    frame.show();  // no events handled yet: what this frame shows is what is painted first
    auto* shell = frame.findChild<AppShell*>();
    ASSERT_NE(shell, nullptr);
    int shown = 0;
    for (MonthTabBar* bar : shell->findChildren<MonthTabBar*>()) {
        if (bar->isVisibleTo(&frame)) {
            ++shown;
            EXPECT_EQ(bar->orientation(), Qt::Vertical);
        }
    }
    EXPECT_EQ(shown, 1);
    frame.grab();
}

// Made in a window that has its size but was never shown, as at start-up: the shell builds the
// month bar of the window's width at once, not a bar across the top first that it replaces
// (and deletes after the first frame is on screen) once it is laid out.
TEST_F(RepositoryTest, AShellMadeInAWideHiddenWindowBuildsOnlyTheSideMonthBar)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    QWidget frame;
    frame.resize(1280, 720);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildRouterView(*container, &frame));
    auto* shell = frame.findChild<AppShell*>();
    ASSERT_NE(shell, nullptr);
    const QList<MonthTabBar*> bars = shell->findChildren<MonthTabBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->orientation(), Qt::Vertical);
}

}  // namespace
}  // namespace plenora::test
