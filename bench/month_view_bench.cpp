// The month view over a year of events (three a day): from a tap on a month tab to the
// repainted day grid of the new month, through the selection, the new month's live list of
// events arriving and the grid painted with its bars. Reports the mean of single taps (manual time, wall clock).
//
//   QT_QPA_PLATFORM=offscreen month_view_bench
#include "bench_support.h"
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
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace plenora;

using bench::run;
using bench::spinUntil;

// A press and a release at a point, as the user's tap.
void tap(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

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

        int month = 0;
        for (auto _ : state) {
            month = (month + 1) % 12;
            const QPoint tab = screen.monthTabs()->geometryNow().tab(month).center().toPoint();
            QElapsedTimer t;
            t.start();
            tap(screen.monthTabs(), tab);
            spinUntil([&] { return screen.eventsMonth() == month && screen.hasEvents(); });
            screen.grid()->repaint();
            state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        }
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
