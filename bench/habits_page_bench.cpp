// The habits page in the program as the user has it (the app's root with its theme, the shell,
// 1280 x 720, the stored guest) over the five-year data set (20 daily habits, five years of
// logs; the week shown holds 140 of them): from a tap on a day cell to the window painted with
// the new tick, through HabitRepository::toggleLog, the week's live list re-emitting and the
// grid updating in place. Reports the median and p95 of single ticks, and beside them, from the
// same run, their floors: the tick's write until the live list has re-emitted (no page), and
// one repaint of the whole window with nothing changed.
//
// `slowest_tick_ms` and `slowest_tick_checkpoint` say how long the slowest tick took and whether
// a checkpoint of the database's write-ahead log (its pages copied back into the file) ran
// during it; `checkpoints` counts the ticks during which one ran, `tick_checkpoint_p50_ms` is
// their median. `log_pages_per_tick_p50` is the median of the pages a tick adds to the log.
//
// BM_HabitTickToRepaint/<scale>/<queue>: the data set at that scale; queue 0 is the data set's
// own queue (100,000 changes a scale), otherwise the queue holds that many of the guest's
// unsent changes (1,000,000: years of a guest's taps).
//
//   QT_QPA_PLATFORM=offscreen habits_page_bench [--benchmark_filter=/10/] (ten times the data)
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
#include <QFile>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace plenora;

using bench::spinUntil;

// How many frames of the database's write-ahead log have been copied back into the file (the
// checkpoint's mark in the log's shared index, bytes 96 to 99, native order): it grows when a
// checkpoint runs, and falls to 0 when the log is begun again. -1 when there is no index yet.
// The same index's count of the frames in the log (bytes 16 to 19 of its header, native order):
// it grows by the pages each commit writes, and begins again with the log.
qint64 walIndexField(const QString& database, int offset)
{
    QFile shm(database + QStringLiteral("-shm"));
    if (!shm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray header = shm.read(100);
    if (header.size() < 100) {
        return -1;
    }
    quint32 frames = 0;
    std::memcpy(&frames, header.constData() + offset, sizeof frames);
    return frames;
}
qint64 walBackfilled(const QString& database) { return walIndexField(database, 96); }
qint64 walFrames(const QString& database) { return walIndexField(database, 16); }

void BM_HabitTickToRepaint(benchmark::State& state)
{
    bench::FiveYearShape shape;
    shape.scale = int(state.range(0));
    shape.queuedTotal = int(state.range(1));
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
        std::vector<double> checkpointTicks;
        std::vector<double> pages;  // the log's pages a tick wrote, where the log did not begin again
        double slowest = 0;
        bool slowestCheckpointed = false;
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
            const qint64 backfilledBefore = walBackfilled(data.path());
            const qint64 framesBefore = walFrames(data.path());
            QElapsedTimer t;
            t.start();
            bench::tap(cell, cell->rect().center());
            bench::untilRepainted(watch, 0);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1e3);
            ticks.push_back(ms);
            const bool checkpointed = walBackfilled(data.path()) > backfilledBefore;
            const qint64 framesAfter = walFrames(data.path());
            if (framesAfter > framesBefore && framesBefore >= 0) {
                pages.push_back(double(framesAfter - framesBefore));
            }
            if (checkpointed) {
                checkpointTicks.push_back(ms);
            }
            if (ms > slowest) {
                slowest = ms;
                slowestCheckpointed = checkpointed;
            }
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
        state.counters["slowest_tick_ms"] = slowest;
        state.counters["slowest_tick_checkpoint"] = slowestCheckpointed ? 1 : 0;
        state.counters["checkpoints"] = double(checkpointTicks.size());
        state.counters["tick_checkpoint_p50_ms"] = bench::percentile(checkpointTicks, 0.5);
        state.counters["floor_write_p50_ms"] = bench::percentile(writes, 0.5);
        state.counters["floor_write_p95_ms"] = bench::percentile(writes, 0.95);
        state.counters["floor_repaint_p50_ms"] = bench::percentile(paints, 0.5);
        state.counters["floor_repaint_p95_ms"] = bench::percentile(paints, 0.95);
        state.counters["logs_in_week"] = double(screen.rows().size() * 7);
        state.counters["log_pages_per_tick_p50"] = bench::percentile(pages, 0.5);
    }
    bench::run(data.db->close());
}
BENCHMARK(BM_HabitTickToRepaint)
    ->Apply(bench::scalesAndQueues)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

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
