// Every write is committed on its own before its queue entry: when the queue entry cannot be
// written, the row stays and the caller sees the failure.
#include "data/repositories/budget_repository.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "data/repositories/onboarding_repository.h"

#include "repository_fixture.h"

#include <functional>

namespace plenora::test {
namespace {

class WriteOrderTest : public RepositoryTest {
protected:
    template <typename T>
    qint64 pendingRowsOf(const T& table)
    {
        auto q = db().select(table);
        q.where(table.userId().equals(kGuest) && table.syncStatus().equals(QStringLiteral("pending")));
        return await(q.count());
    }
};

TEST_F(WriteOrderTest, AFailedEnqueueLeavesTheLocalWriteInPlace)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(AppDatabase&, SyncEngine&)> write;
        std::function<qint64()> rows;
    };
    const QString guest = kGuest;
    const Case cases[] = {
        {"day plan",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<DailyPlanRepository>(db, guest, s)->saveWellness(3, 1, DailyWellness());
         },
         [this] { return pendingRowsOf(db().dailyPlans()); }},
        {"habit",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<HabitRepository>(db, guest, s)->addHabit("daily", "Leer");
         },
         [this] { return pendingRowsOf(db().habits()); }},
        {"tick",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<HabitRepository>(db, guest, s)->toggleLog(true, 0, "h", frozenNow());
         },
         [this] { return pendingRowsOf(db().habitLogs()); }},
        {"goal",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<GoalRepository>(db, guest, s)->addGoal("Correr");
         },
         [this] { return pendingRowsOf(db().goals()); }},
        {"event",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<CalendarRepository>(db, guest, s)->addEvent(1, 1, std::nullopt, "Cita");
         },
         [this] { return pendingRowsOf(db().calendarEvents()); }},
        {"budget row",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<BudgetRepository>(db, guest, s)->addEntry(4, "hormiga", 1, "Chicle");
         },
         [this] { return pendingRowsOf(db().budgetEntries()); }},
        {"reflection",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<OnboardingRepository>(db, guest, s)->save(OnboardingReflection());
         },
         [this] { return pendingRowsOf(db().canvasPages()); }},
    };
    BrokenSync broken;
    for (const Case& c : cases) {
        EXPECT_THROW(await(c.write(db(), broken.engine())), Failure) << c.name;
        EXPECT_EQ(c.rows(), 1) << c.name;
    }
    EXPECT_TRUE(queued().empty());
}

}  // namespace
}  // namespace plenora::test
