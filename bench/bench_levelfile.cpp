// Writing a large level file.
#include <benchmark/benchmark.h>

#include "cubrik/builder/Corners.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik {
namespace {

// Tunnels two segments wide, one high and 200 deep, side by side with gaps between them: the
// segments share their corners as a real level does (20000 segments use 60300 vertices, within
// what the file can count), open onto their neighbours and are closed on three sides, with a
// grate on every tenth segment's back (up to 254, what a level can refer to).
Level bigLevel(int n) {
    constexpr int NX = 2, NY = 1, NZ = 200, PER_TUNNEL = NX * NY * NZ;
    const int tunnels = n / PER_TUNNEL;
    Level l;
    l.fileInfo.size = 119;
    l.fileInfo.mineFilename = Bytes(15, 0);
    l.fileInfo.playerOffset = 119 + 332;
    l.preamble = Bytes(332, 0);
    l.objects = {{Bytes(215, 0)}};
    l.reactor = {{0, std::vector<std::int16_t>(10, 0), std::vector<std::int16_t>(10, 0)}};
    constexpr int SIZE[3] = {NX, NY, NZ};
    constexpr int VERTS = (NX + 1) * (NY + 1) * (NZ + 1);
    for (int t = 0; t < tunnels; ++t) {
        auto vertex = [&](int x, int y, int z) {
            return t * VERTS + (z * (NY + 1) + y) * (NX + 1) + x;
        };
        auto segment = [&](const int at[3]) {
            return t * PER_TUNNEL + (at[0] * NY + at[1]) * NZ + at[2];
        };
        for (int z = 0; z <= NZ; ++z)
            for (int y = 0; y <= NY; ++y)
                for (int x = 0; x <= NX; ++x)
                    l.vertices.push_back({(t * 60 + x * 20) << 16, y * 20 << 16, z * 20 << 16});
        for (int x = 0; x < NX; ++x)
            for (int y = 0; y < NY; ++y)
                for (int z = 0; z < NZ; ++z) {
                    const int at[3] = {x, y, z};
                    const int i = segment(at);
                    Segment s;
                    for (int c = 0; c < 8; ++c)
                        s.verts[c] = vertex(x + CORNER[c][0], y + CORNER[c][1], z + CORNER[c][2]);
                    for (int k = 0; k < 6; ++k) {
                        Side& side = s.sides[k];
                        int next[3] = {x, y, z};
                        const int axis = SIDE_AXIS[k].axis;
                        next[axis] += SIDE_AXIS[k].dir;
                        if (next[axis] >= 0 && next[axis] < SIZE[axis]) {
                            side.child = segment(next);
                            continue;
                        }
                        side.tmap = 1;
                        side.uvls = {{{0, 0, 26214}, {0, 2048, 26214}, {2048, 2048, 26214},
                                      {2048, 0, 26214}}};
                    }
                    if (i % 10 == 0 && z + 1 < NZ && l.walls.size() < 254) {
                        s.sides[4].wall = static_cast<int>(l.walls.size());
                        s.sides[4].tmap = 246;
                        s.sides[4].uvls = s.sides[0].uvls;
                        l.walls.push_back({i, 4, 0, -1, 5, 0, 0, 255, 255, 0, 0, 0});
                    }
                    s.light = 52428;
                    l.segments.push_back(s);
                }
    }
    return l;
}

void BM_WriteLevelFile(benchmark::State& state) {
    Level l = bigLevel(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        Result<Bytes> r = writeLevelFile(l);
        bytes = r->size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteLevelFile)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
