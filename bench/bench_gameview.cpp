// Settling the sides' splits of a large level whose sides are bent.
#include <benchmark/benchmark.h>

#include <random>

#include "cubrik/builder/Corners.h"
#include "cubrik/game/GameView.h"
#include "cubrik/game/SettleSplits.h"

namespace cubrik {
namespace {

// A block of nx by ny by nz cubes of 20 units, every inner opening joined, with every vertex
// moved up to `nudge` units on each axis, so that most sides are bent and some segments bend in.
Level bentBlock(int nx, int ny, int nz, int nudge) {
    Level l;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> jitter(-nudge * 256, nudge * 256);  // in 1/256ths
    auto vertex = [&](int x, int y, int z) { return (z * (ny + 1) + y) * (nx + 1) + x; };
    for (int z = 0; z <= nz; ++z)
        for (int y = 0; y <= ny; ++y)
            for (int x = 0; x <= nx; ++x)
                l.vertices.push_back({(20 * x << 16) + jitter(rng) * 256,
                                      (20 * y << 16) + jitter(rng) * 256,
                                      (20 * z << 16) + jitter(rng) * 256});
    auto segment = [&](int x, int y, int z) { return (z * ny + y) * nx + x; };
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                Segment s;
                for (int c = 0; c < 8; ++c)
                    s.verts[c] = vertex(x + CORNER[c][0], y + CORNER[c][1], z + CORNER[c][2]);
                const int to[6][3] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0},
                                      {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                for (int k = 0; k < 6; ++k) {
                    const int X = x + to[k][0], Y = y + to[k][1], Z = z + to[k][2];
                    if (X >= 0 && X < nx && Y >= 0 && Y < ny && Z >= 0 && Z < nz)
                        s.sides[k].child = segment(X, Y, Z);
                }
                l.segments.push_back(s);
            }
    return l;
}

void BM_SettleSplits(benchmark::State& state) {
    const Level l = bentBlock(25, 20, 10, static_cast<int>(state.range(0)));
    std::int64_t bentBefore = 0;
    const std::vector<SideSplits> splits = splitsOf(l);
    for (int s = 0; s < static_cast<int>(l.segments.size()); ++s)
        bentBefore += !inwardEdges(l, s, splits).empty();
    int bentAfter = 0;
    for (auto _ : state) {
        Settled settled = settleSplits(l);
        bentAfter = settled.bent;
        benchmark::DoNotOptimize(settled);
    }
    state.counters["segments"] = static_cast<double>(l.segments.size());
    state.counters["bent_before"] = static_cast<double>(bentBefore);
    state.counters["bent_after"] = bentAfter;
}
// The argument: how far, in units, each vertex may move on each axis.
BENCHMARK(BM_SettleSplits)->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SplitsOf(benchmark::State& state) {
    const Level l = bentBlock(25, 20, 10, 6);
    for (auto _ : state) benchmark::DoNotOptimize(splitsOf(l));
}
BENCHMARK(BM_SplitsOf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
