// The month view over a year of events (three a day): from a tap on a month tab to the
// repainted day grid of the new month with its bars. Reports the mean of single taps (manual
// time, wall clock), their median and p95, and beside them, from the same run, the time until
// the new month's own live list has arrived and one repaint of the grid with nothing changed.
//
//   QT_QPA_PLATFORM=offscreen month_view_bench
#include "bench_support.h"
#include "real_program.h"
#include "core/providers/date_providers.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/calendar_repository.h"
#include "features/calendar/month_day_grid.h"
#include "features/calendar/monthly_calendar_screen.h"
#include "platform/state/provider.h"
#include "shared/widgets/month_tab_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace plenora;

using bench::run;
using bench::spinUntil;
using bench::tap;

void BM_MonthTabToRepaintedGrid(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
    AppDatabase* raw = db.get();
    {
        platform::ProviderContainer container;
        container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        CalendarRepository& repo = *container.read(calendarRepositoryProvider);
        for (int month = 0; month < 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                for (int k = 0; k < 3; ++k) {
                    run(repo.addEvent(day, month, 8 + k, QStringLiteral("Evento %1").arg(k)));
                }
            }
        }
        setSelectedDate(container, QDate(2026, 1, 15));
        MonthlyCalendarScreen screen(container);
        screen.resize(1000, 1100);
        screen.show();
        spinUntil([&] { return screen.hasEvents(); });
        // The page settles (the other months are read once it shows its own).
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }

        int month = 0;
        std::vector<double> taps;
        std::vector<double> lists;
        for (auto _ : state) {
            month = (month + 1) % 12;
            const QPoint tab = screen.monthTabs()->geometryNow().tab(month).center().toPoint();
            QElapsedTimer t;
            t.start();
            tap(screen.monthTabs(), tab);
            spinUntil([&] { return screen.barsMonth() == month; });
            screen.grid()->repaint();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1e3);
            taps.push_back(ms);
            // Not timed: the month's own live list, which follows.
            spinUntil([&] { return screen.eventsMonth() == month && screen.hasEvents(); });
            lists.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::vector<double> paints;
        for (int i = 0; i < 30; ++i) {
            QElapsedTimer t;
            t.start();
            screen.grid()->repaint();
            paints.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        state.counters["tap_p50_ms"] = bench::percentile(taps, 0.5);
        state.counters["tap_p95_ms"] = bench::percentile(taps, 0.95);
        state.counters["live_list_p50_ms"] = bench::percentile(lists, 0.5);
        state.counters["floor_repaint_p50_ms"] = bench::percentile(paints, 0.5);
    }
    run(db->close());
}
BENCHMARK(BM_MonthTabToRepaintedGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(48)->Repetitions(3)
    ->ReportAggregatesOnly(true);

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
