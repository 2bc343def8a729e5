// The budget sheet with 2,000 entries in the month: from one keystroke in a title cell of the
// "Ingresos" page to the repainted screen, through BudgetRepository::updateEntry, the month's
// live list re-emitting and the page moving the edited row to the top in place. Each edit goes
// to the second row, so every one moves a row. Reports the median of single edits (manual time,
// wall clock) as median_ms.
//
//   QT_QPA_PLATFORM=offscreen budget_sheet_bench
//
// Arg 1: the entries are of every kind (about 290 of them income rows on the page);
// arg 0: all 2,000 are income rows, all on the page.
#include "bench_support.h"
#include "core/providers/date_providers.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_screen.h"
#include "features/budget/budget_tab_view.h"
#include "features/budget/excel_editors.h"
#include "features/budget/excel_table.h"
#include "platform/system/clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTabBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace plenora;

using bench::run;
using bench::spinUntil;

constexpr int kMonth = 4;

void BM_BudgetCellEdit(benchmark::State& state)
{
    const bool mixed = state.range(0) == 1;
    platform::Clock::setFixed(QDateTime(QDate(2025, 5, 12), QTime(9, 0)));
    QTemporaryDir dir;
    auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
    AppDatabase* raw = db.get();
    {
        platform::ProviderContainer container;
        container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        container.notifier(selectedMonthProvider).set(kMonth);
        BudgetRepository& repo = *container.read(budgetRepositoryProvider);
        const QString types[] = {BudgetEntryType::income,  BudgetEntryType::fixed,   BudgetEntryType::variable,
                                 BudgetEntryType::credit,  BudgetEntryType::savings, BudgetEntryType::hormiga,
                                 BudgetEntryType::legacyExpense};
        int incomes = 0;
        for (int i = 0; i < 2000; ++i) {
            const QString type = mixed ? types[i % 7] : BudgetEntryType::income;
            incomes += type == BudgetEntryType::income ? 1 : 0;
            BudgetEntryOptions options;
            options.entryDate = platform::Clock::now();
            options.category = i % 2 ? std::optional<QString>(QStringLiteral("hormiga")) : std::nullopt;
            run(repo.addEntry(10.0 + i % 97, type, kMonth, QStringLiteral("Entrada %1").arg(i), options));
        }

        // Stamps around the screen's own listener: the list arriving, and the page updated.
        QElapsedTimer clock;
        clock.start();
        qint64 listAt = 0;
        qint64 pageAt = 0;
        QObject stamps;
        container.listen(budgetMonthProvider(kMonth), &stamps,
                         [&](const AsyncValue<std::vector<BudgetEntry>>&) { listAt = clock.nsecsElapsed(); });
        BudgetScreen screen(container);
        container.listen(budgetMonthProvider(kMonth), &stamps,
                         [&](const AsyncValue<std::vector<BudgetEntry>>&) { pageAt = clock.nsecsElapsed(); });
        screen.resize(1100, 800);
        screen.show();
        screen.tabs()->setCurrentIndex(1);
        auto table = [&screen] { return screen.tabView()->page()->findChild<ExcelTable*>(); };
        spinUntil([&] { return screen.tabView()->page() && table() && table()->rows().size() == incomes; });

        std::vector<double> times;
        std::vector<double> lists;
        std::vector<double> pages;
        std::vector<double> paints;
        for (auto _ : state) {
            platform::Clock::advance(std::chrono::seconds(1));  // the edited row becomes the newest
            ExcelRow* row = table()->rows()[1];
            auto* editor = qobject_cast<ExcelTextField*>(row->cell(1)->content());
            editor->setFocus();
            editor->end(false);
            const qint64 start = clock.nsecsElapsed();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(editor, &press);
            spinUntil([&] { return table()->rows()[0] == row; });
            // The layout the move asked for, then the paint.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            screen.repaint();
            const qint64 end = clock.nsecsElapsed();
            state.SetIterationTime(double(end - start) / 1e9);
            times.push_back(double(end - start) / 1e6);
            lists.push_back(double(listAt - start) / 1e6);
            pages.push_back(double(pageAt - listAt) / 1e6);
            paints.push_back(double(end - pageAt) / 1e6);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        state.counters["median_ms"] = median(times);
        // Where it goes: the write and the list's new run, the page update, the repaint.
        state.counters["list_ms"] = median(lists);
        state.counters["page_ms"] = median(pages);
        state.counters["paint_ms"] = median(paints);
        state.counters["rows_on_page"] = incomes;
    }
    run(db->close());
    platform::Clock::reset();
}
BENCHMARK(BM_BudgetCellEdit)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
