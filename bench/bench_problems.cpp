// The problems of a level the game loads (about 900 segments), from segments already built.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

void BM_Problems(benchmark::State& state) {
    // The grid and one more hall at its far end standing apart.
    auto b = std::make_shared<const Blockout>(bench::hallGrid(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {.apart = true}));
    const Segments segs = buildSegments(b);
    std::size_t found = 0;
    for (auto _ : state) {
        auto list = problems(*b, segs);
        found = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["segments"] = static_cast<double>(segs.size());
    state.counters["rooms"] = static_cast<double>(b->rooms.size());
    state.counters["problems"] = static_cast<double>(found);
}
BENCHMARK(BM_Problems)->Args({3, 5})->Args({4, 4})->Args({9, 9})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cubrik
