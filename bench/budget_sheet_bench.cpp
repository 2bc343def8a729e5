// The budget sheet in the program as the user has it (the app's root with its theme, the shell,
// 1280 x 720, the stored guest).
//
// BM_BudgetCellEdit/<scale>/<queue>: over the five-year data set (scale 1: 20,000 entries, about 1,670
// in the month shown, 280 of them on the "Ingresos" page; scale 10: ten times that), from one
// keystroke in a title cell of the "Ingresos" page to the window painted once the page has
// taken in the month's list with the edit, through BudgetRepository::updateEntry and the month's
// list re-emitting. Each edit goes to the second row, which is the newest entry after it; while
// the focus is in the table the row keeps its place (the new order waits until the table is
// left), so the paint watched is that of the row in place. The edits start once the page has
// settled, as a user's would. Queue 0 is the data set's own queue
// (100,000 changes a scale), otherwise the queue holds that many of the guest's unsent changes.
// Reports the median and p95 of single edits and, from the same run, the floors: the write
// until the month's live list has re-emitted (no page), and one repaint of the window; and what
// the page costs to take in the month's list handed again with one entry changed.
//
// BM_BudgetPageOpen: 20,000 entries of every kind in the one month shown; from the way to the
// page to the window painted with its first page, then with the "Ingresos" page holding all its
// entries (the rows in view made).
//
//   QT_QPA_PLATFORM=offscreen budget_sheet_bench
#include "bench_support.h"
#include "five_year_data.h"
#include "real_program.h"

#include "core/providers/date_providers.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_screen.h"
#include "features/budget/budget_tab_view.h"
#include "features/budget/excel_editors.h"
#include "features/budget/excel_table.h"
#include "platform/system/clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace plenora;

using bench::spinUntil;

constexpr int kMonth = 4;  // May, the month of the fixed clock
QDateTime shownDay() { return QDateTime(QDate(2025, 5, 12), QTime(9, 0)); }

ExcelTable* shownTable(BudgetScreen& screen)
{
    return screen.tabView()->page() ? screen.tabView()->page()->findChild<ExcelTable*>() : nullptr;
}

int incomeRows(AppDatabase& db)
{
    const BudgetEntriesTable& t = db.budgetEntries();
    auto q = db.select(t);
    q.where(t.userId().equals(bench::kGuestUser) && t.atemporalMonth().equals(kMonth) &&
            t.entryType().equals(BudgetEntryType::income));
    return int(bench::run(q.count()));
}

void BM_BudgetCellEdit(benchmark::State& state)
{
    bench::FiveYearShape shape;
    shape.scale = int(state.range(0));
    shape.queuedTotal = int(state.range(1));
    bench::FiveYearData data(shape);
    const int incomes = incomeRows(*data.db);
    {
        bench::RealProgram program(data.db.get(), QStringLiteral("/presupuesto"));
        spinUntil([&] { return program.find<BudgetScreen>() != nullptr; });
        BudgetScreen& screen = *program.find<BudgetScreen>();
        screen.tabs()->setCurrentIndex(1);
        spinUntil([&] { return shownTable(screen) && shownTable(screen)->rowCount() == incomes; });
        if (incomes < 2) {
            state.SkipWithError("the month shown has fewer than two income entries");
            return;
        }
        QWidget* window = program.window();
        for (int i = 0; i < 5; ++i) {
            window->repaint();
        }
        // As a user would, the edits start once the page has settled: past the release of the
        // memory the way to it freed (a quarter of a second after the page is reached), which
        // a keystroke sent at once would otherwise meet half-way.
        QElapsedTimer settled;
        settled.start();
        spinUntil([&settled] { return settled.elapsed() >= 600; });

        // From here the clock runs after the data set's writes, so that every edit makes its
        // entry the newest of its group (the month shown stays the one selected at the start).
        platform::Clock::setFixed(QDateTime::currentDateTime().addSecs(60));
        // Every list of the month the page is handed (the page listens first, so it has taken
        // each one in before this count moves).
        int lists = 0;
        QObject listening;
        program.container().listen(budgetMonthProvider(kMonth), &listening,
                                   [&lists](const AsyncValue<std::vector<BudgetEntry>>&) { ++lists; });
        std::vector<double> times;
        for (auto _ : state) {
            platform::Clock::advance(std::chrono::seconds(1));  // the edited row becomes the newest
            ExcelTable* table = shownTable(screen);
            ExcelRow* row = table->rows()[1];
            auto* editor = qobject_cast<ExcelTextField*>(row->cell(1)->content());
            editor->setFocus();
            editor->end(false);
            QApplication::processEvents();
            const int listsBefore = lists;
            bench::PaintWatch watch(row, [&screen, row, &lists, listsBefore] {
                ExcelTable* now = shownTable(screen);
                return lists > listsBefore && now && now->rowAt(1) == row;
            });
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(editor, &press);
            if (!bench::untilRepainted(watch, 0)) {
                state.SkipWithError("the edited row was never painted with the edit taken in");
                break;
            }
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1e3);
            times.push_back(ms);
        }

        // The floors, from the same run.
        const std::vector<double> paints = bench::repaintTimes(window, 30);
        std::vector<double> writes;
        {
            BudgetRepository& repo = *program.container().read(budgetRepositoryProvider);
            auto live = repo.watchMonth(kMonth);
            QObject context;
            int emissions = 0;
            live->listen(&context, [&emissions](const std::vector<BudgetEntry>&) { ++emissions; });
            spinUntil([&] { return emissions > 0; });
            const BudgetEntry entry = live->rows().back();
            for (int i = 0; i < 30; ++i) {
                const int before = emissions;
                BudgetEntry::Fields fields = entry.fields();
                fields.title = QStringLiteral("Entrada %1").arg(i);
                QElapsedTimer t;
                t.start();
                QCoro::Task<void> update = repo.updateEntry(BudgetEntry(fields));
                spinUntil([&] { return emissions > before; });
                writes.push_back(double(t.nsecsElapsed()) / 1e6);
                // The update ends after the list has re-emitted (its change is queued for sync
                // then): it has ended before the next one, and before the program goes.
                bench::run(std::move(update));
            }
        }
        // What the page does with a list of the month handed again with one entry changed (as
        // after a write read back): the income page takes it in, from the summary on.
        std::vector<double> takes;
        {
            const std::vector<BudgetEntry> shown = program.container().read(budgetMonthProvider(kMonth)).value();
            const auto income = std::find_if(shown.begin(), shown.end(), [](const BudgetEntry& e) {
                return e.entryType() == BudgetEntryType::income;
            });
            for (int i = 0; i < 30 && income != shown.end(); ++i) {
                std::vector<BudgetEntry> list = shown;
                BudgetEntry::Fields fields = income->fields();
                fields.title = QStringLiteral("Tomada %1").arg(i);
                list[size_t(income - shown.begin())] = BudgetEntry(fields);
                QElapsedTimer t;
                t.start();
                screen.tabView()->setMonth(kMonth, BudgetMonthSummary(std::move(list)), false);
                takes.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        state.counters["edit_p50_ms"] = bench::percentile(times, 0.5);
        state.counters["edit_p95_ms"] = bench::percentile(times, 0.95);
        state.counters["edit_max_ms"] = bench::percentile(times, 1.0);
        state.counters["floor_write_p50_ms"] = bench::percentile(writes, 0.5);
        state.counters["floor_write_p95_ms"] = bench::percentile(writes, 0.95);
        state.counters["floor_repaint_p50_ms"] = bench::percentile(paints, 0.5);
        state.counters["page_take_p50_ms"] = bench::percentile(takes, 0.5);
        state.counters["rows_on_page"] = incomes;
    }
    platform::Clock::setFixed(shownDay());
    bench::run(data.db->close());
}
BENCHMARK(BM_BudgetCellEdit)
    ->Apply(bench::scalesAndQueues)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

void BM_BudgetPageOpen(benchmark::State& state)
{
    bench::FiveYearShape shape;
    shape.budgetEntries = 0;
    bench::FiveYearData data(shape);
    {
        auto filled = data.db->onWorker([](platform::sql::Connection& c) {
            c.execute(QStringLiteral("BEGIN"));
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            const char* types[] = {"income", "fixed", "variable", "credit", "savings", "hormiga"};
            for (int i = 0; i < 20000; ++i) {
                c.write({QStringLiteral("INSERT INTO budget_entries (id, user_id, updated_at, sync_status, title, "
                                        "amount, entry_type, atemporal_month, entry_date, sort_order) VALUES (?, ?, ?, "
                                        "'pending', ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("month-%1").arg(i), bench::kGuestUser, now - i, QStringLiteral("Gasto %1").arg(i),
                          double(i % 500) + 0.25, QString::fromLatin1(types[i % 6]), qint64(kMonth), now - i * 60,
                          qint64(i % 8)}});
            }
            c.execute(QStringLiteral("COMMIT"));
            return true;
        });
        filled.waitForFinished();
    }
    const int incomes = incomeRows(*data.db);
    std::vector<double> firstPages;
    std::vector<double> incomePages;
    int madeRows = 0;
    for (auto _ : state) {
        bench::RealProgram program(data.db.get(), QStringLiteral("/"));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        program.go(QStringLiteral("/presupuesto"));
        spinUntil([&] { return program.find<BudgetScreen>() != nullptr; });
        BudgetScreen& screen = *program.find<BudgetScreen>();
        {
            bench::PaintWatch watch(screen.tabView(), [&screen] { return screen.tabView()->page() != nullptr; });
            bench::untilRepainted(watch, 0);
        }
        firstPages.push_back(double(t.nsecsElapsed()) / 1e6);
        screen.tabs()->setCurrentIndex(1);
        spinUntil([&] { return shownTable(screen) && shownTable(screen)->rowCount() == incomes; });
        {
            ExcelTable* table = shownTable(screen);
            bench::PaintWatch watch(table, [] { return true; });
            bench::untilRepainted(watch, 0);
            madeRows = int(table->rows().size());
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        incomePages.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["first_page_p50_ms"] = bench::percentile(firstPages, 0.5);
    state.counters["with_income_page_p50_ms"] = bench::percentile(incomePages, 0.5);
    state.counters["rows_on_income_page"] = incomes;
    state.counters["rows_made"] = double(madeRows);
    bench::run(data.db->close());
}
BENCHMARK(BM_BudgetPageOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    bench::prepareLikeTheProgram();
    platform::Clock::setFixed(shownDay());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::Clock::reset();
    return 0;
}
