/*
 * Checks that moving between shell sections keeps the same screen objects, so a budget tab index
 * and a habits type filter are still there on return. It sets view state on each screen, leaves
 * and comes back through tapSection, router go, and push and pop, then compares pointers and
 * state. A go to a location in another branch still yields a notes screen.
 */
#include "ux_fixture.h"

#include "features/budget/budget_screen.h"
#include "features/habits/habits_screen.h"
#include "features/notes/notes_screen.h"
#include "shared/widgets/pastel_chip.h"

#include <QTabBar>

namespace plenora::test {
namespace {

TEST_F(RouterViewTest, SwitchingSectionsKeepsEachPageAndItsViewState)
{
    ASSERT_EQ(router().currentLocation(), QStringLiteral("/"));
    tapSection(3);
    auto* budget = current<BudgetScreen>();
    ASSERT_NE(budget, nullptr);
    // Index 4 is checked against its tab text before use, so a reordering of the budget tabs fails
    // here instead of quietly testing another tab.
    const int cards = 4;
    ASSERT_EQ(budget->tabs()->tabText(cards), QStringLiteral("Tarjetas"));
    budget->tabs()->setCurrentIndex(cards);

    tapSection(4);
    auto* habits = current<HabitsScreen>();
    ASSERT_NE(habits, nullptr);
    ASSERT_GE(habits->chips().size(), 2);
    ASSERT_EQ(habits->chips()[1]->label(), QStringLiteral("AM/PM"));
    habits->selectType(QStringLiteral("am_pm"));

    tapSection(3);
    // Comparing pointers, not just state, proves the page was kept rather than rebuilt with its
    // state restored.
    EXPECT_EQ(current<BudgetScreen>(), budget);
    EXPECT_EQ(budget->tabs()->currentIndex(), cards);
    tapSection(4);
    EXPECT_EQ(current<HabitsScreen>(), habits);
    EXPECT_EQ(habits->state().selectedType, QStringLiteral("am_pm"));
    EXPECT_TRUE(habits->chips()[1]->isSelected());

    // A go to the shown location keeps the page too; a go elsewhere in the branch replaces it.
    router().go(QStringLiteral("/habitos"));
    // Events are processed after each go so queued navigation work runs before current() is read.
    QApplication::processEvents();
    EXPECT_EQ(current<HabitsScreen>(), habits);
    router().go(QStringLiteral("/presupuesto"));
    QApplication::processEvents();
    EXPECT_EQ(current<BudgetScreen>(), budget);
    router().go(QStringLiteral("/notas"));
    QApplication::processEvents();
    EXPECT_NE(current<NotesScreen>(), nullptr);
    // The settings page over the shell and back: the section is as it was.
    tapSection(3);
    router().push(QStringLiteral("/ajustes"));
    QApplication::processEvents();
    router().pop();
    QApplication::processEvents();
    EXPECT_EQ(current<BudgetScreen>(), budget);
    EXPECT_EQ(budget->tabs()->currentIndex(), cards);
}

}  // namespace
}  // namespace plenora::test
