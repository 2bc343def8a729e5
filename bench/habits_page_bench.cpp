// The habits page with 20 daily habits: from a tap on a day cell to the repainted page, through
// HabitRepository::toggleLog, the week's live list re-emitting and the grid updating in place.
// Reports the median of single ticks (manual time, wall clock).
//
//   QT_QPA_PLATFORM=offscreen habits_page_bench
#include "bench_support.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/habits_screen.h"
#include "platform/state/provider.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace plenora;

using bench::run;
using bench::spinUntil;

void BM_HabitsPageTick(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
    AppDatabase* raw = db.get();
    {
        platform::ProviderContainer container;
        container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        HabitRepository& repo = *container.read(habitRepositoryProvider);
        for (int i = 0; i < 20; ++i) {
            run(repo.addHabit(QStringLiteral("daily"), QStringLiteral("Hábito %1").arg(i, 2, 10, QChar(u'0'))));
        }
        HabitsScreen screen(container);
        screen.resize(420, 2400);
        screen.show();
        spinUntil([&] { return screen.rows().size() == 20; });

        int n = 0;
        for (auto _ : state) {
            HabitWeekRow* row = screen.rows()[n % 20];
            const int day = (n / 20) % 7;
            const bool target = !row->cell(day)->value();
            QElapsedTimer t;
            t.start();
            row->cell(day)->click();
            spinUntil([&] { return screen.rows()[n % 20]->cell(day)->value() == target; });
            screen.repaint();
            state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
            ++n;
        }
    }
    run(db->close());
}
BENCHMARK(BM_HabitsPageTick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(3)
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
