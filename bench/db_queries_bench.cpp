// The local database on a five-year data set: one write up to a live query's new rows, and
// the reads the pages make most. Reports the median and p95 of single operations.
//
//   db_queries_bench [--benchmark_filter=...]
//
// On Linux, run it with TZ set (as the tests do) and without: with TZ unset, every local-time
// conversion of a date-time read makes glibc look at /etc/localtime again, which dominates the
// reads of rows with date-times.
#include "bench_support.h"
#include "data/app_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace plenora;
using platform::sql::Connection;
using platform::sql::SqlStatement;
using platform::sql::SqlValue;

const QString kUser = QStringLiteral("local-guest-user");
const QDateTime kStart(QDate(2021, 1, 4), QTime(0, 0));  // a Monday, five years back

using bench::run;

// Fills the data set in one transaction on the worker.
void generate(Connection& c)
{
    c.execute(QStringLiteral("BEGIN"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto put = [&c](const QString& sql, std::vector<SqlValue> args) { c.write(SqlStatement{sql, std::move(args)}); };
    const QString pending = QStringLiteral("pending");
    int day = 0;
    for (int month = 0; month < 12; ++month) {
        for (int d = 1; d <= QDate(2024, month + 1, 1).daysInMonth(); ++d, ++day) {
            put(QStringLiteral("INSERT INTO daily_plans (id, user_id, updated_at, sync_status, atemporal_month, "
                               "atemporal_day, time_blocks, gratitude_json, hydration_glasses) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("plan-%1").arg(day), kUser, now, pending, qint64(month), qint64(d),
                 QStringLiteral(R"([{"hour":9,"title":"Trabajo"},{"hour":18,"title":"Gimnasio"}])"),
                 QStringLiteral(R"(["sol","café","familia"])"), qint64(d % 9)});
        }
    }
    for (int h = 0; h < 20; ++h) {
        put(QStringLiteral("INSERT INTO habits (id, user_id, updated_at, sync_status, title, color, habit_type) "
                           "VALUES (?, ?, ?, ?, ?, '#B8E0D2', 'daily')"),
            {QStringLiteral("habit-%1").arg(h), kUser, now, pending, QStringLiteral("Hábito %1").arg(h)});
        for (int d = 0; d < 5 * 365; ++d) {
            const qint64 at = kStart.addDays(d).toSecsSinceEpoch();
            put(QStringLiteral("INSERT INTO habit_logs (id, user_id, updated_at, sync_status, habit_id, logged_at, "
                               "completed, day_of_week) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                {QStringLiteral("log-%1-%2").arg(h).arg(d), kUser, at, pending, QStringLiteral("habit-%1").arg(h), at,
                 qint64(d % 7)});
        }
    }
    const char* types[] = {"income", "fixed", "variable", "credit", "savings", "hormiga"};
    for (int i = 0; i < 20000; ++i) {
        put(QStringLiteral("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, amount, entry_type, "
                           "atemporal_month, entry_date, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("budget-%1").arg(i), kUser, now - i, pending, QStringLiteral("Gasto %1").arg(i),
             double(i % 500) + 0.25, QString::fromLatin1(types[i % 6]), qint64(i % 12), now - i * 3600, qint64(i % 8)});
    }
    for (int i = 0; i < 5000; ++i) {
        put(QStringLiteral("INSERT INTO calendar_events (id, user_id, updated_at, sync_status, title, atemporal_month, "
                           "atemporal_day, start_hour) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("event-%1").arg(i), kUser, now, pending, QStringLiteral("Evento %1").arg(i), qint64(i % 12),
             qint64(i % 28 + 1), qint64(i % 24)});
    }
    for (int i = 0; i < 100000; ++i) {
        put(QStringLiteral("INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral("habit_logs"), QStringLiteral("log-%1").arg(i), QStringLiteral("insert"),
             QStringLiteral(R"({"id":"log-%1","completed":true})").arg(i), now});
    }
    c.execute(QStringLiteral("COMMIT"));
}

struct DataSet {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;

    DataSet()
    {
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
        auto generated = db->onWorker([](Connection& c) {
            generate(c);
            return true;
        });
        generated.waitForFinished();
        (void)generated.result();
    }
};

DataSet& dataSet()
{
    static DataSet set;
    return set;
}

QDateTime weekStart() { return kStart.addDays(7 * 200); }

platform::sql::SelectQuery<HabitLogsTable> weekOfLogs(AppDatabase& db, bool scan = false)
{
    const HabitLogsTable& t = db.habitLogs();
    auto q = db.select(t);
    q.where((scan ? t.userId().unindexed() : t.userId()).equals(kUser) && t.loggedAt().isBiggerOrEqual(weekStart()) &&
            t.loggedAt().isSmallerThan(weekStart().addSecs(7 * 86400)));
    return q;
}

// Ticking a habit: one insert through the checked write path, until the week's live list
// has emitted its new rows.
void BM_InsertUntilLiveWeekReemits(benchmark::State& state)
{
    AppDatabase& db = *dataSet().db;
    auto live = weekOfLogs(db).watch();
    QObject context;
    int emissions = 0;
    live->listen(&context, [&emissions](const std::vector<HabitLog>&) { ++emissions; });
    while (emissions == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    static int n = 0;
    for (auto _ : state) {
        const int before = emissions;
        const QString id = QStringLiteral("bench-log-%1").arg(++n);
        run(db.insert(db.habitLogs(), HabitLogsCompanion::insert(id, kUser, QDateTime::currentDateTime(),
                                                                 QStringLiteral("pending"), QStringLiteral("habit-0"),
                                                                 weekStart().addSecs(3600), {.dayOfWeek = 0})));
        while (emissions == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["rows"] = double(live->rows().size());
}

// The same write path with a small live list: adding a habit while the habit list is shown.
void BM_InsertUntilLiveHabitsReemit(benchmark::State& state)
{
    AppDatabase& db = *dataSet().db;
    const HabitsTable& t = db.habits();
    auto q = db.select(t);
    q.where(t.userId().equals(kUser) && t.isArchived().equals(false)).orderBy({t.title().asc()});
    auto live = q.watch();
    QObject context;
    int emissions = 0;
    live->listen(&context, [&emissions](const std::vector<Habit>&) { ++emissions; });
    while (emissions == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    static int n = 0;
    for (auto _ : state) {
        const int before = emissions;
        run(db.insert(t, HabitsCompanion::insert(QStringLiteral("bench-habit-%1").arg(++n), kUser,
                                                 QDateTime::currentDateTime(), QStringLiteral("pending"),
                                                 QStringLiteral("Nuevo hábito"), {.color = QStringLiteral("#B8E0D2")})));
        while (emissions == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["rows"] = double(live->rows().size());
}

// A month of the budget sheet; with state.range(0) the user filter is kept off the index.
void BM_BudgetMonthList(benchmark::State& state)
{
    AppDatabase& db = *dataSet().db;
    const BudgetEntriesTable& t = db.budgetEntries();
    const auto user = state.range(0) ? t.userId().unindexed() : t.userId();
    size_t rows = 0;
    for (auto _ : state) {
        auto q = db.select(t);
        q.where(user.equals(kUser) && t.atemporalMonth().equals(4))
            .orderBy({t.entryType().asc(), t.sortOrder().asc(), t.updatedAt().desc()});
        rows = run(q.get()).size();
    }
    state.counters["rows"] = double(rows);
}

// A week of habit logs; with state.range(0) the user filter is kept off the index.
void BM_HabitLogsOfAWeek(benchmark::State& state)
{
    AppDatabase& db = *dataSet().db;
    size_t rows = 0;
    for (auto _ : state) {
        rows = run(weekOfLogs(db, state.range(0) != 0).get()).size();
    }
    state.counters["rows"] = double(rows);
}

void BM_QueueCount(benchmark::State& state)
{
    AppDatabase& db = *dataSet().db;
    qint64 count = 0;
    for (auto _ : state) {
        count = run(db.select(db.syncQueue()).count());
    }
    state.counters["rows"] = double(count);
}


BENCHMARK(BM_InsertUntilLiveWeekReemits)->Apply(bench::singleOperations);
BENCHMARK(BM_InsertUntilLiveHabitsReemit)->Apply(bench::singleOperations);
BENCHMARK(BM_BudgetMonthList)->Arg(0)->Arg(1)->Apply(bench::singleOperations);
BENCHMARK(BM_HabitLogsOfAWeek)->Arg(0)->Arg(1)->Apply(bench::singleOperations);
BENCHMARK(BM_QueueCount)->Apply(bench::singleOperations);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    dataSet();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dataSet().db->close();
    return 0;
}
