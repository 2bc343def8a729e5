// The local database on the five-year data set (five_year_data.h): the reads the pages make,
// each as the repository builds it, and one write up to a live query's new rows. Every read
// runs through the app (the worker, the raw rows, each row read into its row class there, the
// list taken on this thread and let go there, its rows' fields going back to the worker to be
// freed, as the program's lists do) and, in turns with it, its floor: the same SQL text and
// arguments (so the same plan) stepped straight through SQLite on a second connection to the
// file, every column read into a native value. Reports the median and p95 of single
// operations, the app's time with the floor's beside it (`raw_ms`) and their ratio; `rows` says
// how many rows each read gave. BM_PageDecodeOnWorker times the app's decoding alone (on the
// worker, without the hop there and back) in the same way, and BM_RoundTripToTheWorker the hop
// alone (a statement that reads nothing). A read made again holds the moments
// read the time before (the connection keeps their local date-times); "budget month, another
// each time" reads the twelve months in turn, so that its moments are new each time.
//
//   db_queries_bench [--plans] [--benchmark_filter=...]
//
// --plans prints the plan SQLite picks for each read (EXPLAIN QUERY PLAN) before the runs.
//
// After the runs, each read's independent floor: the same statements timed by a process of
// their own (this program run again with --raw-floor) on a connection opened fresh there, which
// shares nothing with the app's (no connection, page cache, heap or processor cache warmed by
// the app's reads in between), in the same way (each repetition reads twice and times the
// second). The table sets the app's p50 and p95 of BM_PageRead against them. The `raw_ms` of
// the runs, timed in turns in this process, comes out slower than the independent floor, and
// their `ratio` better than it is.
//
// It starts as the program does before its first read: the time zone named
// (TZ=":/etc/localtime" unless TZ is set already; with TZ unset, every local-time conversion
// of a date-time read would make glibc look at /etc/localtime again) and large blocks mapped
// apart (platform::mapLargeBlocksApart).
#include "bench_support.h"
#include "five_year_data.h"

#include "data/database_provider.h"
#include "data/repositories/budget_repository.h"
#include "data/repositories/calendar_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "data/repositories/flashcard_repository.h"
#include "data/repositories/goal_repository.h"
#include "data/repositories/habit_repository.h"
#include "features/budget/budget_month_summary.h"
#include "features/sync/sync_engine.h"
#include "platform/state/provider.h"
#include "platform/system/clock.h"
#include "platform/system/memory_release.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace plenora;
using platform::sql::RawRow;
using platform::sql::SqlStatement;
using platform::sql::SqlValue;

using bench::run;

// How long `work` takes, in seconds.
template <typename Work>
double secondsOf(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Fixture {
    bench::FiveYearData data;
    std::optional<platform::ProviderContainer> container{std::in_place};
    sqlite3* raw = nullptr;

    Fixture()
    {
        AppDatabase* db = data.db.get();
        container->overrideProvider(databaseProvider, [db](platform::Ref&) { return db; });
        const QByteArray file = data.path().toUtf8();
        sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // The settings the app's own connection reads with.
        sqlite3_exec(raw, "PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY;", nullptr, nullptr, nullptr);
    }
    ~Fixture() { sqlite3_close_v2(raw); }

    AppDatabase& db() { return *data.db; }
    QDateTime weekStart() const { return QDateTime(data.shape.lastWeek(), QTime(0, 0)); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A read of one page: its statement (as the repository builds it) and how the app reads it.
struct Read {
    SqlStatement statement;
    std::function<size_t()> viaApp;
    // The decoding alone: the worker steps the statement and reads each row into its row class,
    // timed there (seconds), without the way to the worker and back.
    std::function<double()> decodeOnWorker;
};

// Times, on the worker, reading the statement's rows into their row class.
template <typename Table>
std::function<double()> decodeOnWorker(std::function<const SqlStatement&()> statement, const Table& table)
{
    using Row = typename Table::RowType;
    const Table* t = &table;
    return [statement = std::move(statement), t]() {
        const SqlStatement& s = statement();
        auto timed = fixture().db().onWorker([&s, t](platform::sql::Connection& c) {
            std::vector<Row> rows;
            const double seconds = secondsOf([&] {
                c.selectEach(
                    s, [&rows, t](const RawRow& row) { rows.push_back(t->map(row)); },
                    [&rows](int lastRows) { rows.reserve(size_t(lastRows)); });
            });
            benchmark::DoNotOptimize(rows.data());
            return seconds;
        });
        timed.waitForFinished();
        return timed.result();
    };
}

// A read through the app: the worker runs the statement and reads each raw row into its row
// class (as the live lists do), this thread takes the list; `after` is what the page then
// works out from the rows.
template <typename Table>
Read tableRead(platform::sql::SqlStatement statement, const Table& table,
               std::function<void(const std::vector<typename Table::RowType>&)> after = {},
               std::function<const SqlStatement&()> next = {})
{
    using Row = typename Table::RowType;
    Read r;
    r.statement = std::move(statement);
    // The statement of each read: the one given, unless `next` gives one for every read.
    if (!next) {
        next = [statement = r.statement]() -> const SqlStatement& { return statement; };
    }
    const Table* t = &table;
    r.viaApp = [next, t, after]() {
        AppDatabase& db = fixture().db();
        const std::vector<Row> rows =
            run(platform::sql::detail::fetch<Row>(
                QPointer<platform::sql::Database>(&db),
                db.selectRowsOnWorker<Row>(next(), [t](const RawRow& row) { return t->map(row); })));
        if (after) {
            after(rows);
        }
        return rows.size();
    };
    r.decodeOnWorker = decodeOnWorker(next, table);
    return r;
}

template <typename Row, typename Table>
Read liveRead(std::shared_ptr<platform::sql::LiveQuery<Row>> live, const Table& table)
{
    return tableRead(live->statement(), table);
}

// A count through the app.
Read countRead(platform::sql::SqlStatement statement)
{
    Read r;
    r.statement = std::move(statement);
    r.viaApp = [statement = r.statement]() {
        AppDatabase& db = fixture().db();
        return size_t(run(platform::sql::detail::countOf(db.countOnWorker(statement))));
    };
    r.decodeOnWorker = [statement = r.statement]() {
        auto timed = fixture().db().onWorker([&statement](platform::sql::Connection& c) {
            return secondsOf([&] { benchmark::DoNotOptimize(c.select(statement).rowCount()); });
        });
        timed.waitForFinished();
        return timed.result();
    };
    return r;
}

// The month's totals, as the budget sheet shows them over the month's list.
void budgetTotals(const std::vector<BudgetEntry>& rows)
{
    const BudgetMonthSummary summary(rows);
    benchmark::DoNotOptimize(summary.totalIncome());
    benchmark::DoNotOptimize(summary.totalExpenses());
    benchmark::DoNotOptimize(summary.balance());
}

// The pages' reads, by case number.
Read pageRead(int which)
{
    Fixture& f = fixture();
    AppDatabase& db = f.db();
    platform::ProviderContainer& c = *f.container;
    const QString& user = bench::kGuestUser;
    switch (which) {
    case 0:
        return liveRead(c.read(habitRepositoryProvider)->watchLogsForWeek(f.weekStart()), db.habitLogs());
    case 1:
        return liveRead(c.read(habitRepositoryProvider)->watchHabits(), db.habits());
    case 2:
        return liveRead(c.read(budgetRepositoryProvider)->watchMonth(4), db.budgetEntries());
    case 3:
        return liveRead(c.read(calendarRepositoryProvider)->watchMonth(4), db.calendarEvents());
    case 4:
        return liveRead(c.read(dailyPlanRepositoryProvider)->watchPlan(4, 12), db.dailyPlans());
    case 5:
        return liveRead(c.read(goalRepositoryProvider)->watchGoals(), db.goals());
    case 6:
        return tableRead(c.read(budgetRepositoryProvider)->watchMonth(4)->statement(), db.budgetEntries(),
                         budgetTotals);
    case 7:
        // The weekly chart and the weekly calendar: the plans of a week's days.
        return tableRead(c.read(dailyPlanRepositoryProvider)->plansForDaysQuery(4, {12, 13, 14, 15, 16, 17, 18})
                             .statement(),
                         db.dailyPlans());
    case 8: {
        // The fixed-expense tab looks for the month's fixed rows before it seeds them.
        const BudgetEntriesTable& t = db.budgetEntries();
        auto q = db.select(t);
        q.where(t.userId().equals(user) && t.atemporalMonth().equals(4) &&
                t.entryType().equals(QStringLiteral("fixed")));
        return countRead(q.countStatement());
    }
    case 9: {
        // The notes page's recent pages (as notes_screen.cpp asks for them).
        const CanvasPagesTable& t = db.canvasPages();
        auto q = db.select(t);
        q.where(t.userId().equals(user)).orderBy({t.updatedAt().desc()});
        return tableRead(q.statement(), t);
    }
    case 10: {
        // The study page's lessons (study_screen.cpp).
        const StudySessionsTable& t = db.studySessions();
        auto q = db.select(t);
        q.where(t.userId().equals(user)).orderBy({t.updatedAt().desc()});
        return tableRead(q.statement(), t);
    }
    case 11: {
        // The meals page's week (meals_screen.cpp).
        const MealPlansTable& t = db.mealPlans();
        auto q = db.select(t);
        q.where(t.userId().equals(user));
        return tableRead(q.statement(), t);
    }
    case 12:
        return liveRead(c.read(flashcardRepositoryProvider)->watchDueCards(), db.flashcards());
    case 13:
        return liveRead(c.read(flashcardRepositoryProvider)->watchSessionCards(QStringLiteral("lesson-7")),
                        db.flashcards());
    case 15: {
        // The budget month read each time for another month (of the twelve, in turn): none of
        // the moments it holds were read just before. Its floor reads one month, as the same
        // plan gives each month's rows alike.
        std::vector<SqlStatement> months;
        for (int m = 0; m < 12; ++m) {
            months.push_back(c.read(budgetRepositoryProvider)->watchMonth(m)->statement());
        }
        // (Each repetition of a case makes its read anew: the turn is kept outside it.)
        static int turn = 0;
        const SqlStatement floor = months[4];
        return tableRead(floor, db.budgetEntries(), {},
                         [months = std::move(months)]() -> const SqlStatement& { return months[size_t(turn++ % 12)]; });
    }
    default: {
        // The reflection page looks for its stored page (OnboardingRepository::findPage).
        const CanvasPagesTable& t = db.canvasPages();
        auto q = db.select(t);
        q.where(t.userId().equals(user) && t.pageType().equals(QStringLiteral("onboarding")));
        return tableRead(q.statement(), t);
    }
    }
}

const char* const kReadNames[] = {"habit logs of the week", "habits", "budget month", "calendar month",
                                  "daily plan of a day", "goals", "budget month and its totals",
                                  "daily plans of a week", "budget fixed rows count", "note pages",
                                  "study lessons", "meal plans of the week", "due flashcards",
                                  "flashcards of a lesson", "reflection page", "budget month, another each time"};
constexpr int kReadCount = int(sizeof kReadNames / sizeof kReadNames[0]);

// The same statement straight through SQLite: bind, step, read every column.
size_t rawRead(const SqlStatement& s, sqlite3_stmt* stmt)
{
    for (size_t i = 0; i < s.args.size(); ++i) {
        const SqlValue& v = s.args[i];
        const int at = int(i) + 1;
        if (const auto* n = std::get_if<qint64>(&v)) {
            sqlite3_bind_int64(stmt, at, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            sqlite3_bind_double(stmt, at, *d);
        } else if (const auto* t = std::get_if<QString>(&v)) {
            const QByteArray bytes = t->toUtf8();
            sqlite3_bind_text(stmt, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, at);
        }
    }
    size_t rows = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int col = 0; col < columns; ++col) {
            switch (sqlite3_column_type(stmt, col)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, col));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, col));
                break;
            case SQLITE_NULL:
                break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, col));
            }
        }
        ++rows;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rows;
}

// Runs `app` (which times itself, in seconds) and its floor, the same statement, plan and rows
// straight through SQLite, in turns in every repetition, the one or the other first: each app
// time is set against a floor read made at the same moment (how fast this machine runs can
// change from one second to the next). Each is run twice in its turn and timed the second time,
// as it would be in a run of its own: the other's read in between does not leave it to find the
// data it reads gone from the processor's caches. The time reported is the app's; `raw_ms` is the
// floor's and `ratio` the app's time over the floor's, each over the same repetitions. The app's
// times are added to appTimes when it is given.
void pairedWithFloor(benchmark::State& state, const Read& read, const std::function<double()>& app,
                     std::vector<double>* appTimes = nullptr)
{
    state.SetLabel(kReadNames[state.range(0)]);
    const QByteArray sql = read.statement.sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(fixture().raw, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // (Each repetition of a case runs this anew: the turn is kept outside it.)
    static int turn = 0;
    const auto floor = [&] { return secondsOf([&] { benchmark::DoNotOptimize(rawRead(read.statement, stmt)); }); };
    double appSeconds = 0;
    double rawSeconds = 0;
    const auto second = [](const auto& timed) {
        timed();
        return timed();
    };
    for (auto _ : state) {
        if (turn++ % 2 == 0) {
            appSeconds = second(app);
            rawSeconds = second(floor);
        } else {
            rawSeconds = second(floor);
            appSeconds = second(app);
        }
        state.SetIterationTime(appSeconds);
        if (appTimes) {
            appTimes->push_back(appSeconds);
        }
    }
    sqlite3_finalize(stmt);
    state.counters["raw_ms"] = rawSeconds * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? appSeconds / rawSeconds : 0;
}

// Every app time of BM_PageRead, by read, for the table against the independent floors.
std::map<int, std::vector<double>>& appTimes()
{
    static std::map<int, std::vector<double>> times;
    return times;
}

// A page's read through the app, beside its floor.
void BM_PageRead(benchmark::State& state)
{
    const Read read = pageRead(int(state.range(0)));
    size_t rows = 0;
    pairedWithFloor(
        state, read, [&] { return secondsOf([&] { rows = read.viaApp(); }); }, &appTimes()[int(state.range(0))]);
    state.counters["rows"] = double(rows);
}

// The decoding of a page's read alone, timed on the worker, beside its floor: what the app adds
// to SQLite in reading the rows into their row classes, without the hop to the worker.
void BM_PageDecodeOnWorker(benchmark::State& state)
{
    const Read read = pageRead(int(state.range(0)));
    pairedWithFloor(state, read, read.decodeOnWorker);
}

// The way to the worker and back alone, as every read makes it: a statement that reads no table
// ("SELECT 1", one row of one column) counted through the app, beside the same statement
// stepped straight through SQLite here. What the app's time has over `raw_ms` is the fixed cost
// of a read's hop: the job queued, the worker woken, the result handed back and the awaiting
// coroutine resumed on this thread.
void BM_RoundTripToTheWorker(benchmark::State& state)
{
    AppDatabase& db = fixture().db();
    const SqlStatement statement{QStringLiteral("SELECT 1"), {}};
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(fixture().raw, "SELECT 1", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    const auto app = [&] {
        return secondsOf(
            [&] { benchmark::DoNotOptimize(run(platform::sql::detail::countOf(db.countOnWorker(statement)))); });
    };
    const auto floor = [&] { return secondsOf([&] { benchmark::DoNotOptimize(rawRead(statement, stmt)); }); };
    double rawSeconds = 0;
    for (auto _ : state) {
        app();
        state.SetIterationTime(app());
        floor();
        rawSeconds = floor();
    }
    sqlite3_finalize(stmt);
    state.counters["raw_ms"] = rawSeconds * 1e3;
}

// Removes what a write case added, so the reads after it see the data set as made.
void removeBenchRows(const QString& table)
{
    auto removed = fixture().db().onWorker([table](platform::sql::Connection& c) {
        c.write(SqlStatement{QStringLiteral("DELETE FROM %1 WHERE id LIKE 'bench-%'").arg(table), {}});
        return true;
    });
    removed.waitForFinished();
    (void)removed.result();
}

// Ticking a habit: one insert through the checked write path, until the week's live list
// has emitted its new rows.
void BM_InsertUntilLiveWeekReemits(benchmark::State& state)
{
    Fixture& f = fixture();
    AppDatabase& db = f.db();
    auto live = f.container->read(habitRepositoryProvider)->watchLogsForWeek(f.weekStart());
    QObject context;
    int emissions = 0;
    live->listen(&context, [&emissions](const std::vector<HabitLog>&) { ++emissions; });
    while (emissions == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["rows_before"] = double(live->rows().size());
    static int n = 0;
    for (auto _ : state) {
        const int before = emissions;
        const QString id = QStringLiteral("bench-log-%1").arg(++n);
        run(db.insert(db.habitLogs(), HabitLogsCompanion::insert(id, bench::kGuestUser, QDateTime::currentDateTime(),
                                                                 QStringLiteral("pending"), QStringLiteral("habit-00"),
                                                                 f.weekStart().addSecs(3600), {.dayOfWeek = 0})));
        while (emissions == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["rows_after"] = double(live->rows().size());
    removeBenchRows(QStringLiteral("habit_logs"));
}

// The same write path with a small live list: adding a habit while the habit list is shown.
void BM_InsertUntilLiveHabitsReemit(benchmark::State& state)
{
    Fixture& f = fixture();
    AppDatabase& db = f.db();
    auto live = f.container->read(habitRepositoryProvider)->watchHabits();
    QObject context;
    int emissions = 0;
    live->listen(&context, [&emissions](const std::vector<Habit>&) { ++emissions; });
    while (emissions == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    static int n = 0;
    for (auto _ : state) {
        const int before = emissions;
        run(db.insert(db.habits(), HabitsCompanion::insert(QStringLiteral("bench-habit-%1").arg(++n), bench::kGuestUser,
                                                           QDateTime::currentDateTime(), QStringLiteral("pending"),
                                                           QStringLiteral("Nuevo hábito"),
                                                           {.color = QStringLiteral("#B8E0D2")})));
        while (emissions == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["rows_after"] = double(live->rows().size());
    removeBenchRows(QStringLiteral("habits"));
}

// The floor of a write: one prepared insert straight through SQLite on the app's connection.
void BM_InsertRawSqlite(benchmark::State& state)
{
    AppDatabase& db = fixture().db();
    static int n = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("bench-raw-%1").arg(++n);
        auto done = db.onWorker([id](platform::sql::Connection& c) {
            return c.write(SqlStatement{
                QStringLiteral("INSERT INTO habit_logs (id, user_id, updated_at, sync_status, habit_id, logged_at, "
                               "completed, day_of_week) VALUES (?, ?, ?, 'pending', 'habit-00', ?, 1, 0)"),
                {id, bench::kGuestUser, QDateTime::currentSecsSinceEpoch(), qint64(0)}});
        });
        done.waitForFinished();
    }
    removeBenchRows(QStringLiteral("habit_logs"));
}

// The pending counts as the sync engine reads them after every queued write.
void BM_QueueCount(benchmark::State& state)
{
    SyncEngine& engine = fixture().container->notifier(syncEngineProvider);
    SyncEngine::QueueCounts counts;
    for (auto _ : state) {
        counts = run(engine.countQueue());
    }
    state.counters["rows"] = double(counts.mine + counts.guest + counts.others);
}

// Single operations that time themselves, 300 of each, with their p95.
void timedOperations(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)
        ->Repetitions(300)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p95", bench::p95)
        ->ReportAggregatesOnly(true);
}

void pageReads(benchmark::internal::Benchmark* b) { timedOperations(b->DenseRange(0, kReadCount - 1)); }

// The reads first, on the data set as made; then the writes, each removing its rows again.
BENCHMARK(BM_PageRead)->Apply(pageReads);
BENCHMARK(BM_PageDecodeOnWorker)->Apply(pageReads);
BENCHMARK(BM_RoundTripToTheWorker)->Apply(timedOperations);
BENCHMARK(BM_QueueCount)->Apply(bench::singleOperations);
BENCHMARK(BM_InsertUntilLiveWeekReemits)->Apply(bench::singleOperations);
BENCHMARK(BM_InsertUntilLiveHabitsReemit)->Apply(bench::singleOperations);
BENCHMARK(BM_InsertRawSqlite)->Apply(bench::singleOperations);

}  // namespace

// --- the independent floor -----------------------------------------------------------------

// The reads' statements in a file the floor process reads: per read its SQL on one line, then
// one line per argument ("i <n>", "d <x>", "t <text>" or "n").
void writeStatements(QFile& file)
{
    QTextStream out(&file);
    for (int i = 0; i < kReadCount; ++i) {
        const SqlStatement s = pageRead(i).statement;
        out << "# " << i << ' ' << s.args.size() << '\n' << s.sql << '\n';
        for (const SqlValue& v : s.args) {
            if (const auto* n = std::get_if<qint64>(&v)) {
                out << "i " << *n << '\n';
            } else if (const auto* d = std::get_if<double>(&v)) {
                out << "d " << QString::number(*d, 'g', 17) << '\n';
            } else if (const auto* t = std::get_if<QString>(&v)) {
                out << "t " << *t << '\n';
            } else {
                out << "n\n";
            }
        }
    }
}

// The floor process: opens the file afresh, times each read as pairedWithFloor times its floor
// (300 repetitions, each reading twice and timing the second) and prints "<read> <p50 ms> <p95
// ms>" per read.
int rawFloorMain(const char* database, const char* statements)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return 1;
    }
    sqlite3_exec(db, "PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY;", nullptr, nullptr, nullptr);
    QFile file(QString::fromLocal8Bit(statements));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 1;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList head = in.readLine().split(QLatin1Char(' '));
        if (head.size() != 3 || head[0] != QLatin1String("#")) {
            break;
        }
        SqlStatement s{in.readLine(), {}};
        for (int a = 0; a < head[2].toInt(); ++a) {
            const QString line = in.readLine();
            const QString value = line.mid(2);
            switch (line.isEmpty() ? 'n' : line[0].toLatin1()) {
            case 'i':
                s.args.emplace_back(value.toLongLong());
                break;
            case 'd':
                s.args.emplace_back(value.toDouble());
                break;
            case 't':
                s.args.emplace_back(value);
                break;
            default:
                s.args.emplace_back(std::monostate{});
            }
        }
        const QByteArray sql = s.sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        std::vector<double> times;
        for (int r = 0; r < 300; ++r) {
            rawRead(s, stmt);
            times.push_back(secondsOf([&] { benchmark::DoNotOptimize(rawRead(s, stmt)); }));
        }
        sqlite3_finalize(stmt);
        std::printf("%d %.4f %.4f\n", head[1].toInt(), bench::percentile(times, 0.5) * 1e3,
                    bench::percentile(times, 0.95) * 1e3);
    }
    sqlite3_close_v2(db);
    return 0;
}

// Runs the floor process on the reads that ran and prints each read's app time against it.
void printIndependentFloors()
{
    if (appTimes().empty()) {
        return;
    }
    QTemporaryFile statements;
    if (!statements.open()) {
        return;
    }
    writeStatements(statements);
    statements.close();
    QProcess floor;
    floor.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--raw-floor"), fixture().data.path(), statements.fileName()});
    if (!floor.waitForFinished(600000) || floor.exitCode() != 0) {
        std::fprintf(stderr, "the independent floor did not run\n");
        return;
    }
    std::map<int, std::pair<double, double>> floors;
    for (const QByteArray& line : floor.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3) {
            floors[f[0].toInt()] = {f[1].toDouble(), f[2].toDouble()};
        }
    }
    std::printf("\n%-34s %9s %9s %9s %9s %7s\n", "read (independent floor)", "app p50", "app p95", "raw p50",
                "raw p95", "ratio");
    for (const auto& [read, times] : appTimes()) {
        const auto found = floors.find(read);
        if (found == floors.end()) {
            continue;
        }
        const double app50 = bench::percentile(times, 0.5) * 1e3;
        const double app95 = bench::percentile(times, 0.95) * 1e3;
        const auto [raw50, raw95] = found->second;
        std::printf("%-34s %9.3f %9.3f %9.3f %9.3f %7.2f\n", kReadNames[read], app50, app95, raw50, raw95,
                    raw50 > 0 ? app50 / raw50 : 0.0);
    }
}

// The plan SQLite picks for each page's read, as EXPLAIN QUERY PLAN gives it.
void printPlans()
{
    for (int i = 0; i < kReadCount; ++i) {
        const Read read = pageRead(i);
        const QByteArray sql = (QStringLiteral("EXPLAIN QUERY PLAN ") + read.statement.sql).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(fixture().raw, sql.constData(), int(sql.size()), &stmt, nullptr);
        for (size_t a = 0; a < read.statement.args.size(); ++a) {
            sqlite3_bind_null(stmt, int(a) + 1);
        }
        std::fprintf(stderr, "%s: %s\n", kReadNames[i], read.statement.sql.toUtf8().constData());
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::fprintf(stderr, "    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        }
        sqlite3_finalize(stmt);
    }
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--raw-floor") == 0) {
        return rawFloorMain(argv[2], argv[3]);
    }
    QCoreApplication app(argc, argv);
    // As the program starts: its time zone named, large blocks mapped apart.
    platform::Clock::nameLocalTimeZone();
    platform::mapLargeBlocksApart();
    // --plans: print each read's query plan first.
    bool plans = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plans") == 0) {
            plans = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    fixture();
    if (plans) {
        printPlans();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printIndependentFloors();
    fixture().container.reset();
    run(fixture().db().close());
    return 0;
}
