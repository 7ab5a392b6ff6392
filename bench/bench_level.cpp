// From a block-out to the bytes of its level file: segments, the level, settling the splits
// and writing, for a level the game loads (about 900 segments) and for a very large one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Problems.h"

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

// The level and its problems, as the build works them out for each state, from segments
// already built (about 900): the plain grid (-1), the grid with its door and exit and no things,
// then with 100 things on the same boxes. Things must add under 1 ms.
void BM_LevelAndProblemsWithThings(benchmark::State& state) {
    const int things = static_cast<int>(state.range(0));
    // The grid with a gold-key door into its last hall, an exit out of it, and the things.
    const Blockout grid =
        things < 0 ? hallGrid(3, 4) : hallGrid(3, 4, {.doorAndExit = true, .things = things});
    auto b = std::make_shared<const Blockout>(grid);
    const Segments segs = buildSegments(b);
    std::size_t objects = 0, found = 0;
    for (auto _ : state) {
        Result<Level> level = buildLevel(b, segs);
        std::vector<Problem> list = problems(*b, segs);
        objects = level->objects.size();
        found = list.size();
        benchmark::DoNotOptimize(level);
        benchmark::DoNotOptimize(list);
    }
    state.counters["segments"] = static_cast<double>(segs.size());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["problems"] = static_cast<double>(found);
}
BENCHMARK(BM_LevelAndProblemsWithThings)->Arg(-1)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik
