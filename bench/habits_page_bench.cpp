// The habits page in the program as the user has it (the app's root with its theme, the shell,
// 1280 x 720, the stored guest) over the five-year data set (20 daily habits, five years of
// logs; the week shown holds 140 of them): from a tap on a day cell to the window painted with
// the new tick, through HabitRepository::toggleLog, the week's live list re-emitting and the
// grid updating in place. Reports the median and p95 of single ticks, and beside them, from the
// same run, their floors: the tick's write until the live list has re-emitted (no page), and
// one repaint of the whole window with nothing changed.
//
//   QT_QPA_PLATFORM=offscreen habits_page_bench [--benchmark_filter=/10] (ten times the data)
#include "bench_support.h"
#include "five_year_data.h"
#include "real_program.h"

#include "data/repositories/habit_repository.h"
#include "features/habits/habits_screen.h"
#include "features/habits/week_start.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace plenora;

using bench::spinUntil;

void BM_HabitTickToRepaint(benchmark::State& state)
{
    bench::FiveYearShape shape;
    shape.scale = int(state.range(0));
    bench::FiveYearData data(shape);
    {
        bench::RealProgram program(data.db.get(), QStringLiteral("/habitos"));
        spinUntil([&] {
            auto* s = program.find<HabitsScreen>();
            return s && s->rows().size() == 20 && s->rows()[0]->cell(0)->value();
        });
        HabitsScreen& screen = *program.find<HabitsScreen>();
        QWidget* window = program.window();
        for (int i = 0; i < 10; ++i) {
            window->repaint();
        }

        std::vector<double> ticks;
        int n = 0;
        for (auto _ : state) {
            HabitWeekRow* row = screen.rows()[n % 20];
            const int day = (n / 20) % 7;
            HabitCheckCell* cell = row->cell(day);
            // The user scrolls to the row first; a cell out of view is never painted.
            if (auto* scroll = screen.findChild<QScrollArea*>()) {
                scroll->ensureWidgetVisible(cell);
                for (int i = 0; i < 3; ++i) {
                    QApplication::processEvents();
                }
            }
            const bool target = !cell->value();
            bench::PaintWatch watch(cell, [cell, target] { return cell->value() == target; });
            QElapsedTimer t;
            t.start();
            bench::tap(cell, cell->rect().center());
            bench::untilRepainted(watch, 0);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1e3);
            ticks.push_back(ms);
            ++n;
        }

        // The floors, from the same run: one repaint of the window with nothing changed, and the
        // tick's write until the week's live list has re-emitted, without the page.
        const std::vector<double> paints = bench::repaintTimes(window, 50);
        std::vector<double> writes;
        {
            HabitRepository& repo = *program.container().read(habitRepositoryProvider);
            const QDateTime week = weekStart();
            auto live = repo.watchLogsForWeek(week);
            QObject context;
            int emissions = 0;
            live->listen(&context, [&emissions](const std::vector<HabitLog>&) { ++emissions; });
            spinUntil([&] { return emissions > 0; });
            for (int i = 0; i < 60; ++i) {
                const int before = emissions;
                QElapsedTimer t;
                t.start();
                QCoro::Task<void> toggle = repo.toggleLog(i % 2 == 0, 3, QStringLiteral("habit-05"), week);
                spinUntil([&] { return emissions > before; });
                writes.push_back(double(t.nsecsElapsed()) / 1e6);
                // The write ends after the list has re-emitted (its change is queued for sync
                // then); the page follows the same list. Both settle before the next write, and
                // before the program goes.
                bench::run(std::move(toggle));
                QApplication::processEvents();
            }
        }
        state.counters["tick_p50_ms"] = bench::percentile(ticks, 0.5);
        state.counters["tick_p95_ms"] = bench::percentile(ticks, 0.95);
        state.counters["floor_write_p50_ms"] = bench::percentile(writes, 0.5);
        state.counters["floor_write_p95_ms"] = bench::percentile(writes, 0.95);
        state.counters["floor_repaint_p50_ms"] = bench::percentile(paints, 0.5);
        state.counters["floor_repaint_p95_ms"] = bench::percentile(paints, 0.95);
        state.counters["logs_in_week"] = double(screen.rows().size() * 7);
    }
    bench::run(data.db->close());
}
BENCHMARK(BM_HabitTickToRepaint)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    bench::prepareLikeTheProgram();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
