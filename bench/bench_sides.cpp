// Closed, textured and walled sides of a large level, whose segments are built beforehand.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cubrik/builder/Segments.h"
#include "cubrik/builder/Surface.h"
#include "cubrik/builder/WallFaces.h"

namespace cubrik {
namespace {

std::shared_ptr<Room> roomAt(int x, int y, int z, int w, int h, int d) {
    auto r = std::make_shared<Room>();
    r->id = r->name = "r" + std::to_string(x) + "_" + std::to_string(z);
    r->x = x, r->y = y, r->z = z;
    r->w = w, r->h = h, r->d = d;
    return r;
}

// n x n halls, each joined to its neighbours, with a pillar and a ledge in each and a grate
// shaft through every third one.
BlockoutRef level(int n) {
    auto b = std::make_shared<Blockout>();
    b->name = "bench";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int x = 100 * i, z = 100 * j;
            b->rooms.push_back(roomAt(x, 0, z, 100, 60, 100));
            if ((i + j) % 3 == 0) {
                auto shaft = roomAt(x + 60, 0, z + 60, 20, 80, 20);
                shaft->sides = SideKind::Grate;
                b->rooms.push_back(shaft);
            }
            auto pillar = roomAt(x + 20, 0, z + 20, 20, 60, 20);
            pillar->solid = true;
            b->rooms.push_back(pillar);
            auto ledge = roomAt(x, 20, z + 80, 40, 10, 20);
            ledge->solid = true;
            ledge->theme = ThemeId::Metal;
            b->rooms.push_back(ledge);
        }
    return b;
}

void BM_Sides(benchmark::State& state) {
    const BlockoutRef b = level(static_cast<int>(state.range(0)));
    const SegmentsRef segs = segmentsOf(b);
    std::size_t sides = 0;
    for (auto _ : state) {
        // Segments given: the face map is made anew each time, as for segments from elsewhere.
        auto closed = closedSides(b, *segs);
        auto textured = texturedSides(b, *segs);
        auto walls = wallFaces(b, *segs);
        sides = closed.size() + textured.size() + walls.size();
        benchmark::DoNotOptimize(sides);
    }
    state.counters["segments"] = static_cast<double>(segs->size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segs->size()));
}
BENCHMARK(BM_Sides)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// The state's own segments: their face map is made once and kept with the state.
void BM_SidesOfState(benchmark::State& state) {
    const BlockoutRef b = level(static_cast<int>(state.range(0)));
    const SegmentsRef segs = segmentsOf(b);
    faceMapOf(b);
    for (auto _ : state) {
        auto closed = closedSides(b);
        auto textured = texturedSides(b);
        auto walls = wallFaces(b);
        benchmark::DoNotOptimize(closed.size() + textured.size() + walls.size());
    }
    state.counters["segments"] = static_cast<double>(segs->size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segs->size()));
}
BENCHMARK(BM_SidesOfState)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
