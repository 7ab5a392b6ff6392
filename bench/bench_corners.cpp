// Convexity of many bent segments, and the face map of a large level.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "BenchLevels.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

void BM_Convex(benchmark::State& state) {
    auto segs = bench::nudgedCubes(4096);
    std::size_t i = 0;
    int passed = 0;
    for (auto _ : state) {
        passed += convex(segs[i++ & 4095]);
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Convex);

void BM_FaceMap(benchmark::State& state) {
    // A slab of cells joined on every side, as a large level's rooms are.
    Segments segs;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SegmentBox s;
        s.lo = {20.0 * (i % 100), 20.0 * (i / 100 % 20), 20.0 * (i / 2000)};
        s.hi = s.lo + V3{20, 20, 20};
        segs.push_back(s);
    }
    for (auto _ : state) benchmark::DoNotOptimize(faceMap(segs));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FaceMap)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
