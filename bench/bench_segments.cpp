// The segments of block-outs of many boxes joined in a grid, built without the cache.
#include <benchmark/benchmark.h>


#include <memory>
#include <string>
#include <vector>

#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

constexpr int PITCH = 120;  // from one grid room to the next

Room box(int x, int y, int z, int w, int h, int d) {
    Room r;
    r.x = x; r.y = y; r.z = z; r.w = w; r.h = h; r.d = d;
    return r;
}

// The boxes of one grid cell: a room joined by corridors to its neighbours on x and z, and,
// here and there, a column in it, a room overlapping it, a grate across it, a room on top of
// it, or a doorway cut through a solid wall in it.
std::vector<Room> cellBoxes(int i, int j) {
    const int x = i * PITCH, z = j * PITCH, n = i * 31 + j * 17;
    std::vector<Room> out;
    out.push_back(box(x, 0, z, 80, 60 + (n % 3) * 10, 80));
    out.push_back(box(x + 80, 20, z + 30, PITCH - 80, 20, 20));
    out.push_back(box(x + 25, 10, z + 80, 30, 30, PITCH - 80));
    if (n % 5 == 0) {
        Room column = box(x + 30, 0, z + 30, 20, 60, 20);
        column.solid = true;
        out.push_back(column);
    }
    if (n % 7 == 1) out.push_back(box(x + 50, 10, z + 50, 50, 30, 50));
    if (n % 11 == 2) {
        Room g = box(x + 10, 0, z + 40, 60, 60, 10);
        g.sides = SideKind::Grate;
        out.push_back(g);
    }
    if (n % 9 == 3) out.push_back(box(x, 60, z, 80, 40, 80));
    if (n % 13 == 4) {
        Room wall = box(x, 0, z + 60, 80, 60, 10);
        wall.solid = true;
        out.push_back(wall);
        out.push_back(box(x + 30, 0, z + 55, 20, 30, 20));
    }
    return out;
}

// Exactly count boxes, cell by cell over a square grid.
BlockoutRef gridBlockout(int count) {
    auto b = std::make_shared<Blockout>();
    b->name = "bench";
    int side = 1;
    while (side * side * 3 < count) ++side;
    for (int c = 0; static_cast<int>(b->rooms.size()) < count; ++c) {
        for (Room r : cellBoxes(c % side, c / side)) {
            if (static_cast<int>(b->rooms.size()) == count) break;
            r.id = r.name = "r" + std::to_string(b->rooms.size());
            b->rooms.push_back(std::make_shared<const Room>(std::move(r)));
        }
    }
    return b;
}

// The same grid, all of it carved out of one block of rock drawn first: the rock's parts are
// cut by every room, into thousands of long slabs.
BlockoutRef inRock(const BlockoutRef& grid) {
    auto b = std::make_shared<Blockout>(*grid);
    Room rock = box(-10, -10, -10, 8000, 200, 8000);
    rock.id = rock.name = "rock";
    rock.solid = true;
    b->rooms.insert(b->rooms.begin(), std::make_shared<const Room>(std::move(rock)));
    return b;
}

void buildEach(benchmark::State& state, const BlockoutRef& b) {
    Segments segs;
    for (auto _ : state) {
        // A new state each time, so that the solid parts are worked out again too; the last
        // build's segments go while the clock is stopped.
        state.PauseTiming();
        segs = {};
        auto fresh = std::make_shared<const Blockout>(*b);
        state.ResumeTiming();
        segs = buildSegments(fresh);
        benchmark::DoNotOptimize(segs.data());
    }
    state.counters["segments"] = static_cast<double>(segs.size());
    state.SetComplexityN(state.range(0));
}

void BM_buildSegments(benchmark::State& state) {
    buildEach(state, gridBlockout(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_buildSegments)
    ->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_buildSegmentsInRock(benchmark::State& state) {
    buildEach(state, inRock(gridBlockout(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_buildSegmentsInRock)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace cubrik
