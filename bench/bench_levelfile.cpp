// Writing a large level file.
#include <benchmark/benchmark.h>

#include "cubrik/game/LevelFile.h"

namespace cubrik {
namespace {

// A corridor-like level: every segment opens onto the next and the one before and is closed on
// its other four sides, with a wall on every tenth.
Level bigLevel(int n) {
    Level l;
    l.fileInfo.size = 119;
    l.fileInfo.mineFilename = Bytes(15, 0);
    l.fileInfo.playerOffset = 119 + 332;
    l.preamble = Bytes(332, 0);
    l.objects = {{Bytes(215, 0)}};
    l.reactor = {{0, std::vector<std::int16_t>(10, 0), std::vector<std::int16_t>(10, 0)}};
    for (int i = 0; i < 4 * (n + 1); ++i)
        l.vertices.push_back({i % 2 * 20 << 16, i / 2 % 2 * 20 << 16, i / 4 * 20 << 16});
    for (int i = 0; i < n; ++i) {
        Segment s;
        for (int c = 0; c < 8; ++c) s.verts[c] = 4 * i + c;
        for (int k = 0; k < 6; ++k) {
            Side& side = s.sides[k];
            side.tmap = 1;
            side.uvls = {{{0, 0, 26214}, {0, 2048, 26214}, {2048, 2048, 26214}, {2048, 0, 26214}}};
        }
        if (i > 0) s.sides[5].child = i - 1;
        if (i + 1 < n) s.sides[4].child = i + 1;
        if (i % 10 == 0 && i + 1 < n) {
            s.sides[4].wall = static_cast<int>(l.walls.size());
            l.walls.push_back({i, 4, 0, -1, 5, 0, 0, 255, 255, 0, 0, 0});
        }
        s.light = 52428;
        l.segments.push_back(s);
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
