// Reading one JSON object of 80,000 keys (1.3 MB), as a server or a file could hand the program:
// with nlohmann's ordered type (what every reader used before: each new key is looked for among
// all the keys read so far), with the program's ordered type (order kept, keys indexed), and with
// the plain type (keys sorted).
//
//   json_parse_bench [--benchmark_filter=Indexed]
//
// Release build, one core (taskset -c 11), 80,000 keys: nlohmann's ordered type 17.5 s, ours
// 18 ms, the plain type 51 ms; 10,000 keys: 344 ms, 1.9 ms, 4.4 ms.
#include "platform/system/bounded_json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string objectOfManyKeys(int keys)
{
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i) {
            text += ',';
        }
        std::string key = std::to_string(i);
        key.insert(0, 5 - std::min<size_t>(5, key.size()), '0');
        text += "\"k" + key + "\":" + std::to_string(100000 + i);
    }
    text += '}';
    return text;
}

template <typename Json>
void parse(benchmark::State& state)
{
    const std::string text = objectOfManyKeys(int(state.range(0)));
    for (auto _ : state) {
        Json value = plenora::platform::parseJson<Json>(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}

void NlohmannOrdered(benchmark::State& state) { parse<nlohmann::ordered_json>(state); }
void Indexed(benchmark::State& state) { parse<plenora::platform::OrderedJson>(state); }
void Plain(benchmark::State& state) { parse<nlohmann::json>(state); }

BENCHMARK(NlohmannOrdered)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Indexed)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
