// From a block-out to the bytes of its level file: segments, the level, settling the splits
// and writing, for a level the game loads (about 900 segments) and for a very large one.
#include <benchmark/benchmark.h>


#include <memory>
#include <string>

#include "cubrik/builder/Segments.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik {
namespace {

RoomRef box(const std::string& name, int x, int y, int z, int w, int h, int d) {
    auto r = std::make_shared<Room>();
    r->id = r->name = name;
    r->x = x, r->y = y, r->z = z;
    r->w = w, r->h = h, r->d = d;
    return r;
}

// A grid of halls, so many across and so many deep, joined by corridors; every third hall has a pillar, and the first ten
// a grate cage standing in them (a level holds few walls).
Blockout hallGrid(int across, int deep) {
    Blockout b;
    b.name = "Grid";
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < deep; ++j) {
            const int x = 100 * i, z = 100 * j, n = i * deep + j;
            const std::string at = std::to_string(i) + "," + std::to_string(j);
            b.rooms.push_back(box("Hall " + at, x, 0, z, 60, 40, 60));
            if (i + 1 < across) b.rooms.push_back(box("East " + at, x + 60, 0, z + 20, 40, 20, 20));
            if (j + 1 < deep) b.rooms.push_back(box("North " + at, x + 20, 0, z + 60, 20, 20, 40));
            if (n % 3 == 0) {
                auto p = std::make_shared<Room>(*box("Pillar " + at, x + 40, 0, z + 40, 10, 40, 10));
                p->solid = true;
                b.rooms.push_back(p);
            }
            if (n < 10) {
                auto c = std::make_shared<Room>(*box("Cage " + at, x + 5, 0, z + 5, 10, 30, 10));
                c->sides = SideKind::Grate;
                b.rooms.push_back(c);
            }
        }
    return b;
}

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
