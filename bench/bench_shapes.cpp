// Bending a large level onto its shapes, and a shape's map of single points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cubrik/builder/Segments.h"
#include "cubrik/builder/ShapeModel.h"
#include "cubrik/builder/Warp.h"

namespace cubrik {
namespace {

RoomRef roomAt(int x, int y, int z, int w, int h, int d, Shape shape = Shape::Box) {
    auto r = std::make_shared<Room>();
    r->id = r->name = "r";
    r->x = x, r->y = y, r->z = z;
    r->w = w, r->h = h, r->d = d;
    r->shape = shape;
    return r;
}

// A slab of cells 100 across and 20 deep per layer, in one room, with a shaped solid column in
// every tenth cell of the first row: n segments, a few hundred of them on shapes.
struct Level {
    Blockout b;
    Segments segs;
};

Level level(int n) {
    Level l;
    l.b.rooms.push_back(roomAt(0, 0, 0, 2000, 20 * (n / 2000 + 1), 400));
    for (int c = 0; c < 100; c += 10) {
        RoomRef column = roomAt(20 * c, 0, 0, 20, 20 * (n / 2000 + 1), 20, Shape::Cylinder);
        std::const_pointer_cast<Room>(column)->solid = true;
        l.b.rooms.push_back(column);
    }
    for (int i = 0; i < n; ++i) {
        SegmentBox s;
        s.lo = {20.0 * (i % 100), 20.0 * (i / 2000), 20.0 * (i / 100 % 20)};
        s.hi = s.lo + V3{20, 20, 20};
        s.room = l.b.rooms[0];
        l.segs.push_back(s);
    }
    return l;
}

void BM_Warp(benchmark::State& state) {
    Level l = level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Segments segs = l.segs;
        warp(l.b, segs);
        benchmark::DoNotOptimize(segs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Warp)->Arg(20000)->Unit(benchmark::kMillisecond);

// A hall of n x n shaped columns, and as many sphere rooms off its side.
void BM_BuildShaped(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    auto b = std::make_shared<Blockout>();
    b->rooms.push_back(roomAt(0, 0, 0, 60 * n, 60, 60 * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            RoomRef column = roomAt(60 * i + 20, 0, 60 * j + 20, 20, 60, 20, Shape::Cylinder);
            std::const_pointer_cast<Room>(column)->solid = true;
            b->rooms.push_back(column);
        }
    for (int i = 0; i < n * n; ++i) b->rooms.push_back(roomAt(-60, 0, 60 * i, 60, 60, 60, Shape::Sphere));
    std::size_t segs = 0;
    for (auto _ : state) {
        segs = buildSegments(b).size();
        benchmark::DoNotOptimize(segs);
    }
    state.counters["segments"] = double(segs);
}
BENCHMARK(BM_BuildShaped)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_MapCylinder(benchmark::State& state) {
    ShapeModel shape(Shape::Cylinder, static_cast<int>(state.range(0)), 1);
    double t = 0;
    for (auto _ : state) {
        t += 0.001;
        benchmark::DoNotOptimize(shape.map({std::cos(t), 0.3, std::sin(t)}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapCylinder)->Arg(8)->Arg(64);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
