// Turned solids in the whole build: one in a margin cage and one in a tight cage, cold and from
// the caches, and an edit elsewhere in a level with ten of them; shapes touching walls, the
// hardest alone and ten in a level, cold and after an edit elsewhere; the slowest of random
// small levels, and three solids close together, cold.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "cubrik/builder/Segments.h"
#include "cubrik/builder/turned/Clearances.h"
#include "cubrik/builder/turned/RadialBest.h"

namespace cubrik {
namespace {

RoomRef roomAt(const std::string& name, int x, int y, int z, int w, int h, int d) {
    Room r;
    r.id = r.name = name;
    r.x = x, r.y = y, r.z = z;
    r.w = w, r.h = h, r.d = d;
    return std::make_shared<const Room>(std::move(r));
}

RoomRef solidAt(const std::string& name, int x, int y, int z, std::array<double, 3> rot,
                Shape shape = Shape::Box, std::array<int, 3> size = {20, 20, 20}) {
    Room r = *roomAt(name, x, y, z, size[0], size[1], size[2]);
    r.solid = true;
    r.rot = rot;
    r.shape = shape;
    return std::make_shared<const Room>(std::move(r));
}

BlockoutRef blockoutOf(std::vector<RoomRef> rooms) {
    auto b = std::make_shared<Blockout>();
    b->name = "Bench";
    b->rooms = std::move(rooms);
    return b;
}

// In a room 100 x 60 x 100: well inside (a margin cage), or through the floor or against a wall
// (tight cages, searched).
struct Placing {
    int x, y, z;
    std::array<double, 3> rot;
};
constexpr std::array<Placing, 6> PLACES = {{
    {40, 20, 40, {0, 45, 0}},    // 0: margin
    {40, -5, 40, {0, 45, 0}},    // 1: through the floor
    {40, -5, 40, {20, 40, 60}},  // 2: through the floor, turned every way
    {-6, 20, 40, {0, 30, 0}},    // 3: through a wall
    {40, 3, 40, {30, 30, 0}},    // 4: near the floor: every tight cage searched, none sound
    {40, 0, 40, {0, 45, 0}},     // 5: standing on the floor
}};

BlockoutRef oneSolid(int place) {
    const Placing& p = PLACES[static_cast<std::size_t>(place)];
    return blockoutOf({roomAt("room", 0, 0, 0, 100, 60, 100), solidAt("solid", p.x, p.y, p.z, p.rot)});
}

// The level built again and again with every cache forgotten; counts the segments built around
// its solids.
void buildCold(benchmark::State& state, const BlockoutRef& b) {
    std::size_t around = 0;
    for (auto _ : state) {
        forgetClearances();
        forgetRadialFills();
        const Segments segs = buildSegments(b);
        around = 0;
        for (const SegmentBox& s : segs) around += s.around != nullptr;
        benchmark::DoNotOptimize(segs.data());
    }
    state.counters["around"] = static_cast<double>(around);
}

void BM_OneSolidCold(benchmark::State& state) {
    const BlockoutRef b = oneSolid(static_cast<int>(state.range(0)));
    buildCold(state, b);
}
BENCHMARK(BM_OneSolidCold)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// A new state with the same solid and cage: everything comes from the caches.
void BM_OneSolidWarm(benchmark::State& state) {
    const int place = static_cast<int>(state.range(0));
    buildSegments(oneSolid(place));
    for (auto _ : state) {
        state.PauseTiming();
        const BlockoutRef b = oneSolid(place);
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildSegments(b).data());
    }
}
BENCHMARK(BM_OneSolidWarm)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Ten rooms in a row, each with a turned solid (every other one through its floor), and a box
// far off that the edit moves.
BlockoutRef tenSolids(int moved) {
    std::vector<RoomRef> rooms;
    for (int i = 0; i < 10; ++i) {
        const int x = 100 * i;
        rooms.push_back(roomAt("room" + std::to_string(i), x, 0, 0, 100, 60, 100));
        rooms.push_back(solidAt("solid" + std::to_string(i), x + 40, i % 2 ? -5 : 20, 40,
                                {0, 15.0 + 3 * i, 0}));
    }
    rooms.push_back(roomAt("far", 2000 + moved, 0, 0, 60, 40, 60));
    return blockoutOf(std::move(rooms));
}

// A level built once, then again with a far room moved each time: the solids' fills come from
// the cache.
void editElsewhere(benchmark::State& state, BlockoutRef (*levelWith)(int moved)) {
    buildSegments(levelWith(0));
    int moved = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const BlockoutRef b = levelWith(++moved % 40);
        state.ResumeTiming();
        const Segments segs = buildSegments(b);
        count = segs.size();
        benchmark::DoNotOptimize(segs.data());
    }
    state.counters["segments"] = static_cast<double>(count);
}

void BM_EditElsewhereWithTenSolids(benchmark::State& state) { editElsewhere(state, tenSolids); }
BENCHMARK(BM_EditElsewhereWithTenSolids)->Unit(benchmark::kMillisecond);

// Shapes against the walls of a room 200 x 100 x 200, the slowest found for one solid: each
// searches every fill of every tight cage, on every footing, before it is built or given up.
struct Touching {
    Shape shape;
    int x, y, z;
    std::array<int, 3> size;
    std::array<double, 3> rot;
};
constexpr std::array<Touching, 5> HARD = {{
    {Shape::Cone, 3, 30, 85, {30, 30, 30}, {0, 20, 0}},      // 0: a cone 3 from a wall
    {Shape::Cone, 85, 0, 85, {30, 40, 30}, {0, 20, 0}},      // 1: a cone standing on the floor
    {Shape::Cylinder, 85, 0, 85, {20, 60, 20}, {0, 0, 35}},  // 2: a cylinder leaning
    {Shape::Sphere, 50, 0, 50, {100, 100, 100}, {0, 35, 0}}, // 3: a sphere floor to ceiling
    {Shape::Box, 85, 0, 85, {20, 60, 20}, {0, 0, 35}},       // 4: a box leaning
}};

void BM_HardSolidCold(benchmark::State& state) {
    const Touching& t = HARD[static_cast<std::size_t>(state.range(0))];
    const BlockoutRef b =
        blockoutOf({roomAt("room", 0, 0, 0, 200, 100, 200),
                    solidAt("solid", t.x, t.y, t.z, t.rot, t.shape, t.size)});
    buildCold(state, b);
}
BENCHMARK(BM_HardSolidCold)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The slowest solids found in random small levels, each alone in its rooms: a cylinder leaning
// near a wall where two rooms meet, and a thin box standing on the floor by a wall. Both were
// given up after every tight cage was searched; both are built now that cage corners seeing
// both sides of a box are let go their own way.
void BM_RandomLevelSolidCold(benchmark::State& state) {
    const BlockoutRef b =
        state.range(0) == 0
            ? blockoutOf({roomAt("room0", 0, 0, 0, 140, 60, 80), roomAt("room1", 140, 0, 0, 140, 100, 120),
                          solidAt("solid", 237, 12, 56, {0, 37, -35}, Shape::Cylinder, {35, 45, 13})})
            : blockoutOf({roomAt("room0", 0, 0, 0, 140, 60, 120), roomAt("room1", 140, 0, 0, 160, 100, 100),
                          roomAt("room2", 300, 0, 0, 140, 100, 160),
                          solidAt("solid", 214, 0, 19, {0, 33, 0}, Shape::Box, {11, 35, 21})});
    for (auto _ : state) {
        forgetClearances();
        forgetRadialFills();
        benchmark::DoNotOptimize(buildSegments(b).data());
    }
}
BENCHMARK(BM_RandomLevelSolidCold)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Three shapes close together on and over a floor: the last finds no sound cage behind the other
// two and is searched again taken first. The slowest small level found, cold.
void BM_NearSolidsCold(benchmark::State& state) {
    const BlockoutRef b = blockoutOf(
        {roomAt("room", 0, 0, 0, 140, 100, 80),
         solidAt("small", 121, 69, 52, {0, 81, -36}, Shape::Sphere, {13, 13, 13}),
         solidAt("cone", 105, 0, 47, {0, 74, 0}, Shape::Cone, {32, 47, 21}),
         solidAt("ball", 60, 0, 50, {0, 6, 0}, Shape::Sphere, {29, 29, 29})});
    buildCold(state, b);
}
BENCHMARK(BM_NearSolidsCold)->Unit(benchmark::kMillisecond);

// Ten rooms 100 x 60 x 100 in a row, each with a turned solid touching its walls: cylinders and
// cones standing on the floor, spheres resting on it, boxes floor to ceiling; and a box far off
// that an edit moves.
BlockoutRef tenTouching(int moved) {
    std::vector<RoomRef> rooms;
    const Shape shapes[] = {Shape::Cylinder, Shape::Cone, Shape::Sphere, Shape::Box};
    for (int i = 0; i < 10; ++i) {
        const int x = 100 * i;
        const Shape shape = shapes[i % 4];
        const std::array<int, 3> size = shape == Shape::Box      ? std::array<int, 3>{20, 60, 20}
                                        : shape == Shape::Sphere ? std::array<int, 3>{30, 30, 30}
                                                                 : std::array<int, 3>{20, 40, 20};
        rooms.push_back(roomAt("room" + std::to_string(i), x, 0, 0, 100, 60, 100));
        rooms.push_back(solidAt("solid" + std::to_string(i), x + 40, 0, 40, {0, 15.0 + 6 * i, 0},
                                shape, size));
    }
    rooms.push_back(roomAt("far", 2000 + moved, 0, 0, 60, 40, 60));
    return blockoutOf(std::move(rooms));
}

void BM_TenTouchingCold(benchmark::State& state) {
    const BlockoutRef b = tenTouching(0);
    buildCold(state, b);
}
BENCHMARK(BM_TenTouchingCold)->Unit(benchmark::kMillisecond);

void BM_TenTouchingEditElsewhere(benchmark::State& state) { editElsewhere(state, tenTouching); }
BENCHMARK(BM_TenTouchingEditElsewhere)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
