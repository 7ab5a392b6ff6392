// Reading a large level file back for the fly-through.
#include <benchmark/benchmark.h>

#include "cubrik/builder/Corners.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik {
namespace {

// A level of corridors side by side, rows x 100 segments in all, as the editor writes it: each
// segment open onto the ones before and after it in its row and closed, textured and lit on its
// four other sides, with a door on every tenth opening and a powerup in each of the first 5000
// segments. Rows share their vertices, so that 20000 segments need only 40602.
Bytes corridorsFile(int rows) {
    constexpr int LENGTH = 100;
    Level l;
    l.fileInfo.size = 119;
    l.fileInfo.mineFilename = Bytes(15, 0);
    l.fileInfo.playerOffset = 119;
    l.fileInfo.sizes[Section::Walls] = 24;
    auto vertex = [&](int x, int y, int z) { return (z * 2 + y) * (LENGTH + 1) + x; };
    for (int z = 0; z <= rows; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x <= LENGTH; ++x)
                l.vertices.push_back({20 * x << 16, 20 * y << 16, 20 * z << 16});
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < LENGTH; ++x) {
            const int i = static_cast<int>(l.segments.size());
            Segment s;
            for (int c = 0; c < 8; ++c)
                s.verts[c] = vertex(x + CORNER[c][0], CORNER[c][1], z + CORNER[c][2]);
            for (Side& side : s.sides) {
                side.tmap = 1;
                side.uvls = {
                    {{0, 0, 26214}, {0, 2048, 26214}, {2048, 2048, 26214}, {2048, 0, 26214}}};
            }
            if (x > 0) s.sides[0].child = i - 1;
            if (x + 1 < LENGTH) s.sides[2].child = i + 1;
            if (x % 10 == 0 && x + 1 < LENGTH) {
                s.sides[2].wall = static_cast<int>(l.walls.size() % 255);
                l.walls.push_back({i, 2, 0, -1, 1, 0, 0, 255, 2, 0, 0, 0});
            }
            l.segments.push_back(s);
            if (i >= 5000) continue;
            Bytes o(88, 0);  // 79 bytes of fields and 9 of its sprite
            o[0] = 7;
            o[4] = 5;
            o[6] = static_cast<std::uint8_t>(i);
            o[7] = static_cast<std::uint8_t>(i >> 8);
            l.objects.push_back({o});
        }
    return *writeLevelFile(l);
}

void BM_ReadTextured(benchmark::State& state) {
    const Bytes file = corridorsFile(static_cast<int>(state.range(0)) / 100);
    if (Result<TexturedLevel> r = readTextured(file); !r) {
        state.SkipWithError(r.message().c_str());
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        Result<TexturedLevel> r = readTextured(file);
        objects = r->objects.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["segments"] = static_cast<double>(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadTextured)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
