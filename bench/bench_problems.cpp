// The problems of a level the game loads (about 900 segments), from segments already built.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cubrik/builder/Segments.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

RoomRef box(const std::string& name, int x, int y, int z, int w, int h, int d) {
    auto r = std::make_shared<Room>();
    r->id = r->name = name;
    r->x = x, r->y = y, r->z = z;
    r->w = w, r->h = h, r->d = d;
    return r;
}

// A grid of halls joined by corridors; every third hall has a pillar, the first ten a grate
// cage standing in them, and one hall at the far end stands apart.
Blockout hallGrid(int across, int deep) {
    Blockout b;
    b.name = "Grid";
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < deep; ++j) {
            const int x = 100 * i, z = 100 * j, n = i * deep + j;
            const std::string at = std::to_string(i) + "," + std::to_string(j);
            b.rooms.push_back(box("Hall " + at, x, 0, z, 60, 40, 60));
            if (i + 1 < across) b.rooms.push_back(box("East " + at, x + 60, 0, z + 20, 40, 20, 20));
            if (j + 1 < deep) b.rooms.push_back(box("North " + at, x + 20, 0, z + 60, 20, 20, 40));
            if (n % 3 == 0) {
                auto p = std::make_shared<Room>(*box("Pillar " + at, x + 40, 0, z + 40, 10, 40, 10));
                p->solid = true;
                b.rooms.push_back(p);
            }
            if (n < 10) {
                auto c = std::make_shared<Room>(*box("Cage " + at, x + 5, 0, z + 5, 10, 30, 10));
                c->sides = SideKind::Grate;
                b.rooms.push_back(c);
            }
        }
    b.rooms.push_back(box("Apart", 100 * across + 500, 0, 0, 60, 40, 60));
    return b;
}

void BM_Problems(benchmark::State& state) {
    auto b = std::make_shared<const Blockout>(
        hallGrid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    const Segments segs = buildSegments(b);
    std::size_t found = 0;
    for (auto _ : state) {
        auto list = problems(*b, segs);
        found = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["segments"] = static_cast<double>(segs.size());
    state.counters["rooms"] = static_cast<double>(b->rooms.size());
    state.counters["problems"] = static_cast<double>(found);
}
BENCHMARK(BM_Problems)->Args({3, 5})->Args({4, 4})->Args({9, 9})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cubrik
