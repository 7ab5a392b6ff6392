// Block-outs of a few boxes that ask for more segments than a level file holds: the build
// must stop as soon as it has counted past the limit, in milliseconds and a few MB.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

Room box(const std::string& id, int x, int y, int z, int w, int h, int d) {
    Room r;
    r.id = r.name = id;
    r.x = x; r.y = y; r.z = z; r.w = w; r.h = h; r.d = d;
    return r;
}

BlockoutRef blockoutOf(const std::vector<Room>& rooms, int maxSegment = 0) {
    auto b = std::make_shared<Blockout>();
    b->maxSegment = maxSegment;
    for (const Room& r : rooms) b->rooms.push_back(std::make_shared<const Room>(r));
    return b;
}

// One box of 30000 units each way, cut at most every 100: 27,000,000 segments asked for.
BlockoutRef vastBox() { return blockoutOf({box("a", 0, 0, 0, 30000, 30000, 30000)}, 100); }

// 1000 thin boxes along x crossed by 1000 along z: 3,000,000 segments asked for.
BlockoutRef crossingGrid() {
    std::vector<Room> rooms;
    for (int i = 0; i < 1000; ++i) rooms.push_back(box("x" + std::to_string(i), 0, 0, i * 30, 30000, 20, 10));
    for (int i = 0; i < 1000; ++i) rooms.push_back(box("z" + std::to_string(i), i * 30, 0, 0, 10, 20, 30000));
    return blockoutOf(rooms);
}

// 2000 boxes of up to 2000 units each way, placed at random so that they overlap.
BlockoutRef randomOverlapping() {
    std::mt19937 random(1);
    auto at = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<Room> rooms;
    for (int i = 0; i < 2000; ++i)
        rooms.push_back(box("r" + std::to_string(i), at(-3000, 3000), at(-3000, 3000),
                            at(-3000, 3000), at(1, 2000), at(1, 2000), at(1, 2000)));
    return blockoutOf(rooms);
}

void stopsEarly(benchmark::State& state, const BlockoutRef& b) {
    std::size_t passed = 0;
    for (auto _ : state) {
        // A new state each time, so that the solid parts are worked out again too.
        auto fresh = std::make_shared<const Blockout>(*b);
        const SegmentBuild built = buildBounded(fresh);
        passed = built.passed;
        benchmark::DoNotOptimize(built.segs.data());
    }
    if (passed == 0) state.SkipWithError("the build was not stopped");
    state.counters["counted"] = static_cast<double>(passed);
}

void BM_VastBox(benchmark::State& state) { stopsEarly(state, vastBox()); }
BENCHMARK(BM_VastBox)->Unit(benchmark::kMillisecond);

void BM_CrossingGrid(benchmark::State& state) { stopsEarly(state, crossingGrid()); }
BENCHMARK(BM_CrossingGrid)->Unit(benchmark::kMillisecond);

void BM_RandomOverlapping(benchmark::State& state) { stopsEarly(state, randomOverlapping()); }
BENCHMARK(BM_RandomOverlapping)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
