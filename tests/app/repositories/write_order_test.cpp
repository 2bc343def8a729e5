// A change and its queue entry are written together: when the queue entry cannot be written,
// the change is not written either, and the caller sees the failure.
#include "data/repositories/budget_repository.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "data/repositories/flashcard_repository.h"
#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "data/repositories/onboarding_repository.h"
#include "data/repositories/write_failures.h"
#include "platform/sql/sqlite_error.h"

#include "repository_fixture.h"

#include <QSignalSpy>

#include <sqlite3.h>

#include <functional>
#include <optional>

namespace plenora::test {
namespace {

class WriteOrderTest : public RepositoryTest {
protected:
    // Counts the guest's pending rows in a table; a write that failed must leave none.
    template <typename T>
    qint64 pendingRowsOf(const T& table)
    {
        auto q = db().select(table);
        q.where(table.userId().equals(kGuest) && table.syncStatus().equals(QStringLiteral("pending")));
        return await(q.count());
    }
};

TEST_F(WriteOrderTest, AQueueEntryThatCannotBeWrittenTakesItsChangeWithIt)
{
    struct Case {
        const char* name;
        // Each case builds its repository directly for the guest so it gets the fixture's engine;
        // rows counts what that write stores.
        std::function<QCoro::Task<void>(AppDatabase&, SyncEngine&)> write;
        std::function<qint64()> rows;
    };
    // A copy of kGuest for the lambdas to capture by value.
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
    // The file refuses every queue entry.
    await(db().customStatement(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE INSERT ON sync_queue "
                                              "BEGIN SELECT RAISE(ABORT, 'cola llena'); END")));
    for (const Case& c : cases) {
        // The abort reaches the caller as a Failure.
        EXPECT_THROW(await(c.write(db(), sync())), Failure) << c.name;
        EXPECT_EQ(c.rows(), 0) << c.name;
    }
    EXPECT_TRUE(queued().empty());

    // Without the refusal each change lands with its entry.
    await(db().customStatement(QStringLiteral("DROP TRIGGER refuse_queue")));
    // With the trigger dropped, the same writes each store one row and queue one entry, seven in
    // all.
    for (const Case& c : cases) {
        await(c.write(db(), sync()));
        EXPECT_EQ(c.rows(), 1) << c.name;
    }
    EXPECT_EQ(queued().size(), std::size(cases));
}

TEST_F(WriteOrderTest, AWriteThatMeetsAnotherProgramsLockFailsToTheCallerAndTellsTheUser)
{
    // A 200 ms busy timeout makes the blocked write fail quickly instead of waiting.
    db().setBusyTimeout(200);
    // Makes sure the file and its schema exist before the second connection opens it.
    await(db().customSelect(QStringLiteral("SELECT 1")));  // the file exists and is set up
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("plenora.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the file's write lock on the other connection, so this program's
    // writes get SQLITE_BUSY once the timeout runs out.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Watches the notice meant for the user; it must be sent exactly once for the failed write.
    QSignalSpy told(&WriteFailures::instance(), &WriteFailures::failed);
    auto habits = std::make_shared<HabitRepository>(db(), kGuest, sync());
    // Here the raw SqliteError reaches the caller rather than a Failure.
    EXPECT_THROW(await(habits->addHabit("checkbox", "Leer")), platform::sql::SqliteError);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(),
              QStringLiteral("No se guardó el cambio: otro programa está usando la base de datos. Inténtalo de nuevo."));

    // Committing releases the lock so the retry can write.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(pendingRowsOf(db().habits()), 0);
    EXPECT_TRUE(queued().empty());
    await(habits->addHabit("checkbox", "Leer"));  // the lock gone, the same write goes through
    EXPECT_EQ(pendingRowsOf(db().habits()), 1);
    // The successful retry sends no further notice.
    EXPECT_EQ(told.size(), 1);
}

TEST_F(WriteOrderTest, AWriteOnItsWayWhenTheContainerGoesIsStoredWithItsQueueEntry)
{
    // As when the window closes right after a keystroke: the write is on the worker when the
    // container, and the sync engine with it, goes.
    auto budget = std::make_shared<BudgetRepository>(db(), kGuest, sync());
    // Stored and queued first, so the queue holds an unsent insert when the update arrives.
    await(budget->addEntry(4, "hormiga", 1, "Chicle"));
    const auto& t = db().budgetEntries();
    BudgetEntry entry = await(db().select(t).get()).front();
    std::optional<QCoro::Task<void>> write;
    {
        // The worker is blocked while the update is issued and the container is torn down, so the
        // write is still pending when the sync engine goes.
        WorkerHold hold(db());
        BudgetEntry::Fields fields = entry.fields();
        fields.title = QStringLiteral("Chicle de menta");
        write.emplace(budget->updateEntry(BudgetEntry(fields)));
        container.reset();
    }
    // The hold was released when its scope ended, so the pending update now runs without the
    // container.
    await(std::move(*write));
    EXPECT_EQ(await(db().select(t).get()).front().title(), QStringLiteral("Chicle de menta"));
    // The update is queued, folded into the entry's insert that was never sent.
    const auto queue = await(db().select(db().syncQueue()).get());
    // A single entry: the update merged into the unsent insert rather than being queued on its
    // own.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_TRUE(queue.front().payload()->contains(QStringLiteral("\"title\":\"Chicle de menta\"")))
        << queue.front().payload()->toStdString();
}

TEST_F(WriteOrderTest, AWriteThatReadsFirstLetsNoStatementInBetween)
{
    // Each write reads what it writes over; a statement issued right after the call, on a busy
    // worker, runs after the whole write and finds it stored, never between its read and its
    // write.
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(AppDatabase&, SyncEngine&)> write;
        QString count;  // the rows the write stores
        qint64 stored;
    };
    const QString guest = kGuest;
    const Case cases[] = {
        {"tick",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<HabitRepository>(db, guest, s)->toggleLog(true, 0, "h", frozenNow());
         },
         QStringLiteral("SELECT COUNT(*) FROM habit_logs"), 1},
        {"day plan",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<DailyPlanRepository>(db, guest, s)->saveWellness(3, 1, DailyWellness());
         },
         QStringLiteral("SELECT COUNT(*) FROM daily_plans"), 1},
        {"reflection",
         [guest](AppDatabase& db, SyncEngine& s) {
             return std::make_shared<OnboardingRepository>(db, guest, s)->save(OnboardingReflection());
         },
         QStringLiteral("SELECT COUNT(*) FROM canvas_pages"), 1},
        {"fixed template",
         [guest](AppDatabase& db, SyncEngine& s) {
             // Seeding stores one row per template entry, so the count is the template's size.
             return std::make_shared<BudgetRepository>(db, guest, s)->seedFixedTemplate(2);
         },
         QStringLiteral("SELECT COUNT(*) FROM budget_entries"), qint64(kFixedExpenseTemplate.size())},
        {"lesson cards",
         [guest](AppDatabase& db, SyncEngine&) {
             // FlashcardRepository takes no sync engine; the two cards are both stored.
             return std::make_shared<FlashcardRepository>(db, guest)->saveCards(
                 {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}},
                 QStringLiteral("lesson"));
         },
         QStringLiteral("SELECT COUNT(*) FROM flashcards"), 2},
    };
    await(db().customSelect(QStringLiteral("SELECT 1")));  // the file exists and is set up
    for (const Case& c : cases) {
        std::optional<QCoro::Task<void>> write;
        QFuture<qint64> seen;
        {
            // The hold makes the write and the count wait on the worker together, with the count
            // issued after the write call returns.
            WorkerHold hold(db());
            write.emplace(c.write(db(), sync()));
            // Runs the count on the database worker itself; queued behind the write's first
            // statement, it must see either nothing or the whole write.
            seen = db().onWorker([sql = c.count](platform::sql::Connection& connection) {
                const platform::sql::ResultSet rows = connection.select({sql, {}});
                return std::get<qint64>(rows.at(0, 0));
            });
        }
        // The count has finished; the write is awaited afterwards so its task completes too.
        seen.waitForFinished();
        await(std::move(*write));
        // The count saw the full result, proof that it did not run between the write's read and
        // its write.
        EXPECT_EQ(seen.result(), c.stored) << c.name;
        EXPECT_EQ(std::get<qint64>(await(db().customSelect(c.count)).at(0, 0)), c.stored) << c.name;
    }
}

}  // namespace
}  // namespace plenora::test
