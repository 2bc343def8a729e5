// Reading a day plan's time_blocks column of n blocks (n distinct hours, then each retitled
// once), as the daily page reads it. The fitted complexity shows how the time grows with n.
//
//   time_blocks_bench
#include "features/calendar/daily_time_blocks.h"

#include <benchmark/benchmark.h>

namespace {

using namespace plenora;

QString column(int n)
{
    QString text = QStringLiteral("[");
    for (int round = 0; round < 2; ++round) {
        for (int hour = 0; hour < n; ++hour) {
            if (text.size() > 1) {
                text += QLatin1Char(',');
            }
            text += QStringLiteral(R"({"hour":%1,"title":"Bloque %2"})").arg(hour).arg(round);
        }
    }
    return text + QLatin1Char(']');
}

void Parse(benchmark::State& state)
{
    const std::optional<QString> text = column(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DailyTimeBlocks::parse(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(Parse)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

}  // namespace

BENCHMARK_MAIN();
