// The convexity measure, and relaxing the corners of a bent fill.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "BenchLevels.h"
#include "cubrik/builder/Convexity.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Relax.h"

namespace cubrik {
namespace {

void BM_Convexity(benchmark::State& state) {
    const auto segs = bench::nudgedCubes(4096);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(convexity(segs[i++ & 4095]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Convexity);

// A fill of cells of 20 units (4 x 3 x 4 of them: 48) whose inner corners are moved up to
// `reach` each way, enough to bend some cells in without turning any inside out.
Segments bentFill(double reach, unsigned seed, int NX = 4, int NY = 3, int NZ = 4) {
    constexpr double CELL_SIZE = 20;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> nudge(-reach, reach);
    std::vector<V3> at;
    for (int k = 0; k <= NZ; ++k)
        for (int j = 0; j <= NY; ++j)
            for (int i = 0; i <= NX; ++i) {
                V3 p{i * CELL_SIZE, j * CELL_SIZE, k * CELL_SIZE};
                if (i > 0 && i < NX && j > 0 && j < NY && k > 0 && k < NZ)
                    p = p + V3{nudge(rng), nudge(rng), nudge(rng)};
                at.push_back(p);
            }
    const auto corner = [&](int i, int j, int k) { return at[(k * (NY + 1) + j) * (NX + 1) + i]; };
    Segments out;
    for (int k = 0; k < NZ; ++k)
        for (int j = 0; j < NY; ++j)
            for (int i = 0; i < NX; ++i) {
                SegmentBox s;
                std::array<V3, 8> p;
                for (int c = 0; c < 8; ++c)
                    p[c] = corner(i + CORNER[c][0], j + CORNER[c][1], k + CORNER[c][2]);
                s.pts = p;
                out.push_back(s);
            }
    return out;
}

void BM_RelaxBentFill(benchmark::State& state) {
    const Segments fill = bentFill(9, 3);
    int bent = 0;
    for (const SegmentBox& s : fill) bent += convexity(*s.pts) < 0;
    Relaxed r;
    for (auto _ : state) {
        Segments segs = fill;
        r = relaxCounted(segs);
        benchmark::DoNotOptimize(segs);
    }
    state.counters["segments"] = static_cast<double>(fill.size());
    state.counters["bent"] = bent;
    state.counters["convex"] = r.convex;
    state.counters["rounds"] = r.rounds;
    state.counters["moves"] = r.moves;
}
BENCHMARK(BM_RelaxBentFill)->Unit(benchmark::kMillisecond);

// A goal no fill reaches, and a fill large enough that every round of the budget is spent
// before every segment is stuck.
void BM_RelaxFullBudget(benchmark::State& state) {
    const Segments fill = bentFill(9, 3, 12, 3, 12);
    Relaxed r;
    for (auto _ : state) {
        Segments segs = fill;
        r = relaxCounted(segs, {}, 1000, 4000);
        benchmark::DoNotOptimize(segs);
    }
    state.counters["segments"] = static_cast<double>(fill.size());
    state.counters["rounds"] = r.rounds;
    state.counters["moves"] = r.moves;
}
BENCHMARK(BM_RelaxFullBudget)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
