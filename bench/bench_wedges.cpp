// Filling the space around a turned solid: its clearances (cold, and from the cache), ring
// wedges in a margin cage, and radial wedges in a tight one.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/turned/Clearances.h"
#include "cubrik/builder/turned/RadialBest.h"
#include "cubrik/builder/turned/RadialWedges.h"
#include "cubrik/builder/turned/RingWedges.h"

namespace cubrik {
namespace {

constexpr std::array<std::array<double, 3>, 4> TURNS = {{
    {0, 10, 0},
    {0, 45, 0},
    {30, 30, 0},
    {20, 40, 60},
}};

RoomRef solid(int x, int y, int z, std::array<double, 3> rot) {
    Room r;
    r.id = r.name = "solid";
    r.solid = true;
    r.x = x, r.y = y, r.z = z;
    r.w = r.h = r.d = 20;
    r.rot = rot;
    return std::make_shared<const Room>(std::move(r));
}

AxisCuts endsOf(const Span& cage) {
    AxisCuts cuts;
    for (int k = 0; k < 3; ++k) cuts[k] = {cage.lo[k], cage.hi[k]};
    return cuts;
}

void BM_ClearancesCold(benchmark::State& state) {
    RoomRef r = solid(40, 20, 40, TURNS[state.range(0)]);
    for (auto _ : state) {
        forgetClearances();
        benchmark::DoNotOptimize(clearances(*r));
    }
}
BENCHMARK(BM_ClearancesCold)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ClearancesWarm(benchmark::State& state) {
    RoomRef r = solid(40, 20, 40, TURNS[state.range(0)]);
    forgetClearances();
    clearances(*r);
    for (auto _ : state) benchmark::DoNotOptimize(clearances(*r));
}
BENCHMARK(BM_ClearancesWarm)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// (turn, margin): the fewest convex rings are 3, 6 and 7.
void BM_WedgesMarginCage(benchmark::State& state) {
    RoomRef r = solid(0, 0, 0, TURNS[state.range(0)]);
    const Span cage = cageOf(*r, static_cast<double>(state.range(1)));
    const AxisCuts cuts = endsOf(cage);
    for (auto _ : state) benchmark::DoNotOptimize(wedges(cage, r, cuts, r));
}
BENCHMARK(BM_WedgesMarginCage)
    ->Args({1, 15})
    ->Args({1, 10})
    ->Args({2, 15})
    ->Unit(benchmark::kMicrosecond);

// Three rings on a cage cut in two each way: 24 pieces.
void BM_RadialWedges24Pieces(benchmark::State& state) {
    RoomRef r = solid(40, 20, 40, {10, 20, 30});
    const Span cage{{20, 5, 20}, {80, 55, 80}};
    const AxisCuts cuts = evenCuts(cage, 2, {});
    RadialOptions opt;
    opt.rings = 3;
    for (auto _ : state) benchmark::DoNotOptimize(radialWedges(cage, r, cuts, r, opt));
}
BENCHMARK(BM_RadialWedges24Pieces)->Unit(benchmark::kMicrosecond);

// Through the floor, cut in three each way: 45 pieces, with the wall start's searches.
void BM_RadialWedgesThroughTheFloor(benchmark::State& state) {
    RoomRef r = solid(40, -5, 40, {0, 45, 0});
    const Span cage{{14, 0, 14}, {86, 36, 86}};
    const AxisCuts cuts = evenCuts(cage, 3, {});
    RadialOptions opt;
    opt.rings = 3;
    for (auto _ : state) benchmark::DoNotOptimize(radialWedges(cage, r, cuts, r, opt));
}
BENCHMARK(BM_RadialWedgesThroughTheFloor)->Unit(benchmark::kMicrosecond);

// The choice of radial fill for a cage through the floor, without relaxing (which is measured
// on its own): the search, finishing and texturing, cold and from the cache.
void BM_RadialBestUnrelaxed(benchmark::State& state) {
    RoomRef r = solid(40, -5, 40, {0, 45, 0});
    const Span cage{{14, 0, 14}, {86, 36, 86}};
    const AxisCuts cuts = evenCuts(cage, 3, {});
    const bool warm = state.range(0);
    if (warm) radialBest(cage, r, cuts, r, {}, {});
    for (auto _ : state) {
        if (!warm) forgetRadialFills();
        benchmark::DoNotOptimize(radialBest(cage, r, cuts, r, {}, {}));
    }
}
BENCHMARK(BM_RadialBestUnrelaxed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
