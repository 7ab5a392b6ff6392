// The problems of a level the game loads (about 900 segments), from segments already built.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

// The halls of the grid, and one more at the far end standing apart.
Blockout hallGrid(int across, int deep) {
    Blockout b = bench::hallGrid(across, deep);
    b.rooms.push_back(bench::namedBox("Apart", 100 * across + 500, 0, 0, 60, 40, 60));
    return b;
}

void BM_Problems(benchmark::State& state) {
    auto b = std::make_shared<const Blockout>(
        hallGrid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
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
