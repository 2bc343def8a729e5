// A page's list fed by its live query: each new list copied in and drawn; a failed read empties
// the list and draws it again, or leaves the page as it was.
#include "app/repositories/repository_fixture.h"
#include "app/ux/ux_fixture.h"

#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "features/goals/goals_screen.h"
#include "features/habits/games/challenges/habit_streak_game.h"
#include "features/habits/habits_screen.h"
#include "features/meals/meals_screen.h"
#include "features/study/study_screen.h"
#include "features/wellness/vision_board_screen.h"
#include "shared/live_list.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace plenora::test {
namespace {

class LiveListTest : public RepositoryTest {
protected:
    GoalRepository& goals() { return *container->read(goalRepositoryProvider); }
    void putGoal(const QString& title) { await(goals().addGoal(title)); }
    // Takes the goals table away and tells its live lists to read again, which then fails.
    void breakGoals()
    {
        QFuture<bool> done = db().onWorker([](platform::sql::Connection& c) {
            c.execute(QStringLiteral("DROP TABLE goals"));
            return true;
        });
        done.waitForFinished();
        db().notifyUpdates({QStringLiteral("goals")});
    }
    static QStringList titles(const std::vector<Goal>& rows)
    {
        QStringList out;
        for (const Goal& g : rows) {
            out << g.title();
        }
        return out;
    }
};

TEST_F(LiveListTest, EveryNewListIsCopiedInThenDrawn)
{
    putGoal(QStringLiteral("Leer"));
    QObject page;
    std::vector<Goal> rows;
    QList<QStringList> drawn;  // what the list held at each drawing
    auto live = goals().watchGoals();
    showLiveList(*live, &page, rows, OnListError::clear, [&] { drawn << titles(rows); });
    ASSERT_TRUE(waitUntil([&] { return drawn.size() == 1; }));
    putGoal(QStringLiteral("Correr"));
    ASSERT_TRUE(waitUntil([&] { return drawn.size() == 2; }));
    EXPECT_EQ(drawn,
              (QList<QStringList>{{QStringLiteral("Leer")}, {QStringLiteral("Correr"), QStringLiteral("Leer")}}));
}

struct ErrorCase {
    const char* name;
    OnListError onError;
    QStringList shownAfter;
    int drawings;  // in all, the first list's included
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LiveListErrorTest : public LiveListTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LiveListErrorTest, AFailedReadEmptiesTheListOrLeavesThePageAsItWas)
{
    const ErrorCase& c = GetParam();
    putGoal(QStringLiteral("Leer"));
    QObject page;
    std::vector<Goal> rows;
    int drawings = 0;
    auto live = goals().watchGoals();
    showLiveList(*live, &page, rows, c.onError, [&] { ++drawings; });
    ASSERT_TRUE(waitUntil([&] { return drawings == 1; }));
    breakGoals();
    ASSERT_TRUE(waitUntil([&] { return live->error() != nullptr; }));
    EXPECT_EQ(titles(rows), c.shownAfter);
    EXPECT_EQ(drawings, c.drawings);
}

INSTANTIATE_TEST_SUITE_P(Policies, LiveListErrorTest,
                         ::testing::Values(ErrorCase{"clear", OnListError::clear, {}, 2},
                                           ErrorCase{"keep", OnListError::keep, {QStringLiteral("Leer")}, 1}),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The pages' lists after a failed read, through the route table: the goals, the vision board,
// the habits and the streak game show no rows; the meal plan and the study sessions keep theirs.
class PageListErrorTest : public RouterViewTest {
protected:
    void breakTables(const QStringList& tables)
    {
        QFuture<bool> done = db().onWorker([tables](platform::sql::Connection& c) {
            for (const QString& t : tables) {
                c.execute(QStringLiteral("DROP TABLE ") + t);
            }
            return true;
        });
        done.waitForFinished();
        db().notifyUpdates(QSet<QString>(tables.begin(), tables.end()));
    }
};

TEST_F(PageListErrorTest, AFailedReadShowsNoRowsOrKeepsThoseShown)
{
    struct Case {
        const char* path;
        std::function<int(QWidget*)> shown;  // rows the page shows
        int shownAfter;
    };
    const Case cases[] = {
        {"/habitos", [](QWidget* w) { return int(static_cast<HabitsScreen*>(w)->rows().size()); }, 0},
        {"/metas", [](QWidget* w) { return static_cast<GoalsScreen*>(w)->isEmptyShown() ? 0 : 1; }, 0},
        {"/vision-board", [](QWidget* w) { return static_cast<VisionBoardScreen*>(w)->isEmptyShown() ? 0 : 1; }, 0},
        {"/juegos/reto", [](QWidget* w) { return int(static_cast<HabitStreakGame*>(w)->habitCards().size()); }, 0},
        {"/comidas", [](QWidget* w) { return int(static_cast<MealsScreen*>(w)->planRows().size()); }, 1},
        {"/estudio", [](QWidget* w) { return int(static_cast<StudyScreen*>(w)->sessions().size()); }, 1},
    };
    await(container->read(goalRepositoryProvider)->addGoal(QStringLiteral("Leer")));
    await(container->read(habitRepositoryProvider)->addHabit(QStringLiteral("daily"), QStringLiteral("Agua")));
    await(db().insert(db().mealPlans(),
                      MealPlansCompanion::insert("m1", kGuest, frozenNow(), "pending", 0, 2, "lunch",
                                                 {.recipe = std::optional<QString>(QStringLiteral("Sopa"))})));
    await(db().insert(db().studySessions(), StudySessionsCompanion::insert("s1", kGuest, frozenNow(), "pending",
                                                                           QStringLiteral("Luna"), {})));
    // Every page open at once, one over the other, each showing its row.
    std::vector<QPointer<QWidget>> pages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (pages.empty()) {
            router().go(QString::fromLatin1(c.path));
        } else {
            router().push(QString::fromLatin1(c.path));
        }
        QPointer<QWidget> page = view->currentPageWidget();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return c.shown(page) == 1; }));
        pages.push_back(page);
    }
    breakTables({QStringLiteral("goals"), QStringLiteral("habits"), QStringLiteral("meal_plans"),
                 QStringLiteral("study_sessions")});
    // A list started after the others' new reads fails after they have.
    auto probe = db().select(db().studySessions()).watch();
    bool probed = false;
    QObject context;
    probe->listen(
        &context, [](const std::vector<StudySession>&) {}, [&probed](std::exception_ptr) { probed = true; });
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    QApplication::processEvents();
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_TRUE(pages[i]);
        EXPECT_EQ(cases[i].shown(pages[i]), cases[i].shownAfter);
    }
}

}  // namespace
}  // namespace plenora::test
