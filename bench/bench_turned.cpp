// The frame and cages of turned solids: what every build of a level with turned solids does
// for each of them before filling its cage.
#include <benchmark/benchmark.h>

#include <vector>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/TightCages.h"
#include "cubrik/builder/WallStart.h"

namespace cubrik {
namespace {

// Each benchmark's solid is a 20 x 20 x 20 box turned by {10, 45, 5}; only its corner and its
// shape change.
Room solid(int x, int y, int z, Shape shape) {
    Room r;
    r.id = r.name = "solid";
    r.solid = true;
    r.x = x, r.y = y, r.z = z;
    r.w = r.h = r.d = 20;
    r.rot = std::array<double, 3>{10, 45, 5};
    r.shape = shape;
    return r;
}

// A room 100 x 60 x 100 split into the pieces a build would have around a few other boxes:
// the blocked parts of a box are what the pieces leave of it.
struct Space {
    std::vector<Span> pieces;
    // The room starts as one piece, then loses six 10-unit cubes along its top back edge: i = 0
    // takes x 90 to 100, i = 5 takes x 40 to 50, all at y 50 to 60 and z 90 to 100.
    Space() {
        pieces.push_back({{0, 0, 0}, {100, 60, 100}});
        for (int i = 0; i < 6; ++i)
            subtractFrom(pieces, {{90.0 - 10 * i, 50, 90}, {100.0 - 10 * i, 60, 100}});
    }
    // Subtracts every piece from the box, so what is left is the part lying outside the room's
    // pieces; an empty result means the box is wholly free, and the loop stops early once nothing
    // is left.
    std::vector<Span> blocked(const Span& box) const {
        std::vector<Span> left{box};
        for (const Span& p : pieces) {
            if (left.empty()) break;
            subtractFrom(left, p);
        }
        return left;
    }
};

void BM_TightCages(benchmark::State& state) {
    Space space;
    // Set 5 below the floor, so the solid reaches out of the room.
    Room r = solid(40, -5, 40, Shape::Box);
    BlockedParts blocked = [&](const Span& s) { return space.blocked(s); };
    // The free test runs the same subtraction again and only asks whether anything is left.
    FreeTest free = [&](const Span& s) { return space.blocked(s).empty(); };
    std::size_t n = 0;
    for (auto _ : state) {
        n = tightCages(r, free, blocked).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["cages"] = double(n);
}
BENCHMARK(BM_TightCages)->Unit(benchmark::kMicrosecond);

void BM_MeetsTurned(benchmark::State& state) {
    Frame f = frameOf(solid(40, 20, 40, Shape::Box));
    double x = 0;
    for (auto _ : state) {
        // Steps the 8 x 20 x 8 probe's x from 0 to just past 60, then wraps to 0, so it passes
        // over the solid's x 40 to 60 as well as beside it.
        x = x > 60 ? 0 : x + 0.37;
        benchmark::DoNotOptimize(meetsTurned(f, {{x, 10, 30}, {x + 8, 30, 38}}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeetsTurned);

void BM_WallStart(benchmark::State& state) {
    // The argument is a Shape passed as an int.
    Room r = solid(40, -5, 40, static_cast<Shape>(state.range(0)));
    const Span cage{{14, 0, 14}, {86, 36, 86}};
    for (auto _ : state) benchmark::DoNotOptimize(wallStart(cage, r).o);
}
BENCHMARK(BM_WallStart)
    ->Arg(int(Shape::Box))
    ->Arg(int(Shape::Sphere))
    ->Unit(benchmark::kMicrosecond);

void BM_WallStartLine(benchmark::State& state) {
    Room r = solid(40, -20, 40, static_cast<Shape>(state.range(0)));
    // Made 100 tall from y = -20, the solid runs past both the cage's floor at 0 and its top at
    // 60.
    r.h = 100;
    const Span cage{{14, 0, 14}, {86, 60, 86}};
    for (auto _ : state) benchmark::DoNotOptimize(wallStart(cage, r).ends);
}
BENCHMARK(BM_WallStartLine)
    ->Arg(int(Shape::Box))
    ->Arg(int(Shape::Cylinder))
    ->Unit(benchmark::kMicrosecond);

void BM_FrameAt(benchmark::State& state) {
    Frame f = frameOf(solid(40, 20, 40, static_cast<Shape>(state.range(0))));
    double t = 0;
    for (auto _ : state) {
        // t runs from 0 to just over 1, so the point walks from {0, 1, 0.25} to {1, 0, 0.25}.
        t = t > 1 ? 0 : t + 0.013;
        benchmark::DoNotOptimize(f.at({t, 1 - t, 0.25}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameAt)->Arg(int(Shape::Box))->Arg(int(Shape::Sphere))->Arg(int(Shape::Cylinder));

void BM_EvenCuts(benchmark::State& state) {
    const Span cage{{14, 0, 14}, {86, 41, 86}};
    // The snap values are passed unsorted, and the y list holds 0 twice.
    const AxisCuts snaps{std::vector<double>{14, 30, 50, 86, 40, 60},
                         std::vector<double>{0, 41, 0, 20}, std::vector<double>{14, 86, 40, 60}};
    for (auto _ : state) benchmark::DoNotOptimize(evenCuts(cage, 3, snaps));
}
BENCHMARK(BM_EvenCuts);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
