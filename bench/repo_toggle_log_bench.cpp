// Ticking a habit end to end on a five-year data set: HabitRepository::toggleLog through its
// lane, the removal of the day's logs with their queue entries, the new log and its queue entry
// (each enqueue also recounts the 100,000-row queue), while the week's live list is shown.
// Reports the median and p95 of single toggles.
//
//   repo_toggle_log_bench [--benchmark_filter=...]
#include "bench_support.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/habit_repository.h"
#include "platform/sql/database.h"
#include "platform/state/provider.h"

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

const QString kUser = QStringLiteral("local-guest-user");
const QDateTime kStart(QDate(2021, 1, 4), QTime(0, 0));  // a Monday, five years back
constexpr int kHabits = 20;
constexpr int kDays = 5 * 365;
constexpr int kQueued = 100000;

using bench::run;

template <typename T>
void put(Connection& c, const T& table, const typename T::CompanionType& row)
{
    platform::sql::SqlWriter w;
    platform::sql::detail::writeInsert(w, table, row.toColumns());
    c.write(w.take());
}

// Fills the data set in one transaction on the worker, through the insert builder.
void generate(Connection& c, const AppDatabase& db)
{
    c.execute(QStringLiteral("BEGIN"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString pending = QStringLiteral("pending");
    for (int h = 0; h < kHabits; ++h) {
        const QString habit = QStringLiteral("habit-%1").arg(h);
        put(c, db.habits(), HabitsCompanion::insert(habit, kUser, now, pending, QStringLiteral("Hábito %1").arg(h),
                                                    {.color = QStringLiteral("#B8E0D2")}));
        for (int d = 0; d < kDays; ++d) {
            const QDateTime at = kStart.addDays(d);
            put(c, db.habitLogs(),
                HabitLogsCompanion::insert(QStringLiteral("log-%1-%2").arg(h).arg(d), kUser, at, pending, habit, at,
                                           {.dayOfWeek = qint64(d % 7)}));
        }
    }
    for (int i = 0; i < kQueued; ++i) {
        SyncQueueCompanion q;
        q.entity = QStringLiteral("habit_logs");
        q.entityId = QStringLiteral("log-%1").arg(i);
        q.operation = QStringLiteral("insert");
        q.payload = std::optional<QString>(QStringLiteral(R"({"id":"log-%1","completed":true})").arg(i));
        q.createdAt = now;
        put(c, db.syncQueue(), q);
    }
    c.execute(QStringLiteral("COMMIT"));
}

struct DataSet {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<platform::ProviderContainer> container;

    DataSet()
    {
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
        const AppDatabase* raw = db.get();
        auto generated = db->onWorker([raw](Connection& c) {
            generate(c, *raw);
            return true;
        });
        generated.waitForFinished();
        (void)generated.result();
        container = std::make_unique<platform::ProviderContainer>();
        AppDatabase* shared = db.get();
        container->overrideProvider(databaseProvider, [shared](platform::Ref&) { return shared; });
    }

    HabitRepository& repo() { return *container->read(habitRepositoryProvider); }
};

DataSet& dataSet()
{
    static DataSet set;
    return set;
}

// The habits page: the week of the toggled day stays on screen and re-reads after each write.
struct ShownWeek {
    std::shared_ptr<platform::sql::LiveQuery<HabitLog>> live;
    QObject context;
    explicit ShownWeek(const QDateTime& weekStart) : live(dataSet().repo().watchLogsForWeek(weekStart))
    {
        live->listen(&context, [](const std::vector<HabitLog>&) {});
        while (!live->hasValue()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
};

// Ticking a day that is ticked already: its log is replaced (one delete and one insert queued).
// With state.range(0), the habits page shows the week meanwhile: its live list reads the week
// again after every write, on the same worker.
void BM_ToggleLogTickATickedDay(benchmark::State& state)
{
    const QDateTime week = kStart.addDays(7 * 200 + 7 * state.range(0));
    std::optional<ShownWeek> shown;
    if (state.range(0)) {
        shown.emplace(week);
    }
    static int n = 0;
    for (auto _ : state) {
        const int day = n++ % 7;
        run(dataSet().repo().toggleLog(true, day, QStringLiteral("habit-3"), week));
    }
}

// Clearing a ticked day (one delete queued); every repetition clears another week's day.
void BM_ToggleLogClear(benchmark::State& state)
{
    const QDateTime week = kStart.addDays(7 * 100 + 7 * state.range(0));
    std::optional<ShownWeek> shown;
    if (state.range(0)) {
        shown.emplace(week);
    }
    static int n = 0;
    for (auto _ : state) {
        const int i = n++;
        run(dataSet().repo().toggleLog(false, i % 7, QStringLiteral("habit-%1").arg(5 + i / 7 % 10), week));
    }
}


void configureClear(benchmark::internal::Benchmark* b)
{
    // 70 = the ticked days of ten habits in one week.
    bench::singleOperations(b);
    b->Repetitions(70);
}

BENCHMARK(BM_ToggleLogTickATickedDay)->Arg(0)->Arg(1)->Apply(bench::singleOperations);
BENCHMARK(BM_ToggleLogClear)->Arg(0)->Arg(1)->Apply(configureClear);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    dataSet();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dataSet().container.reset();
    run(dataSet().db->close());
    return 0;
}
