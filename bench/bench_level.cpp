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

// The grid with a gold-key door into its last hall, an exit out of it, and `things` things
// spread over the halls: the reactor, the key, robots and powerups.
Blockout finishableGrid(int across, int deep, int things) {
    Blockout b = hallGrid(across, deep);
    const int x = 100 * (across - 1), z = 100 * (deep - 1);
    auto door = std::make_shared<Room>(*bench::namedBox("Door", x - 40, 0, z + 20, 4, 20, 20));
    door->sides = SideKind::Door;
    door->key = DoorKey::Gold;
    auto exit = std::make_shared<Room>(*bench::namedBox("Exit", x + 20, 0, z + 50, 20, 20, 30));
    exit->sides = SideKind::Exit;
    b.rooms.push_back(door);
    b.rooms.push_back(exit);
    for (int n = 0; n < things; ++n) {
        const int hall = (n * 7) % (across * deep);
        const V3 at{100.0 * (hall / deep) + 10 + n % 5, 5, 100.0 * (hall % deep) + 20 + n % 3};
        Thing t{"t" + std::to_string(n), ThingKind::Robot, n % 17, at, 0, ""};
        if (n == 0) t.kind = ThingKind::Reactor;
        if (n == 1) t = {"key", ThingKind::Powerup, *powerupFromId("gold-key"), at, 0, ""};
        if (n % 2 == 0 && n > 1) t = {t.id, ThingKind::Powerup, n % 23, at, 0, ""};
        b.things.push_back(t);
    }
    return b;
}

// The level and its problems, as the build works them out for each state, from segments
// already built (about 900): the plain grid (-1), the grid with its door and exit and no things,
// then with 100 things on the same boxes. Things must add under 1 ms.
void BM_LevelAndProblemsWithThings(benchmark::State& state) {
    const int things = static_cast<int>(state.range(0));
    const Blockout grid = things < 0 ? hallGrid(3, 4) : finishableGrid(3, 4, things);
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
