// From a block-out to the bytes of its level file: segments, the level, settling the splits
// and writing, for a level the game loads (about 900 segments) and for a very large one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik {
namespace {

using bench::hallGrid;

// A new state each round, so that nothing is taken from the caches kept by state.
void BM_BlockoutToLevelFile(benchmark::State& state) {
    const Blockout grid = hallGrid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t segments = 0, bytes = 0;
    for (auto _ : state) {
        auto b = std::make_shared<const Blockout>(grid);
        Segments segs = buildSegments(b);
        Result<Level> level = buildLevel(b, segs);
        Result<Bytes> file = writeLevelFile(*level);
        segments = segs.size();
        bytes = file->size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BlockoutToLevelFile)->Args({3, 4})->Args({29, 28})->Unit(benchmark::kMillisecond);

// The level and its bytes alone, from segments already built.
void BM_SegmentsToLevelFile(benchmark::State& state) {
    const Blockout grid = hallGrid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto b = std::make_shared<const Blockout>(grid);
    const Segments segs = buildSegments(b);
    for (auto _ : state) {
        Result<Level> level = buildLevel(b, segs);
        Result<Bytes> file = writeLevelFile(*level);
        benchmark::DoNotOptimize(file);
    }
    state.counters["segments"] = static_cast<double>(segs.size());
}
BENCHMARK(BM_SegmentsToLevelFile)->Args({3, 4})->Args({29, 28})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik
