// The fly-through's per-frame maths on a 900-segment level: one collision step, and building
// the meshes and tables once per level.
#include <benchmark/benchmark.h>

#include "FlyLevels.h"
#include "cubrik/fly/Collision.h"
#include "cubrik/fly/FlyCamera.h"
#include "cubrik/fly/FlyMesh.h"

namespace cubrik {
namespace {

const TexturedLevel& level() {
    static const TexturedLevel l = bench::corridors(9, 100, 880);
    return l;
}

// One step of 2 units along a corridor, grazing its wall, as held keys move the camera.
void BM_CollisionStep(benchmark::State& state) {
    const CollisionTables t = makeCollisionTables(level());
    Placed at{{100, 10, -2 * 20 - 16.5}, 0};
    at.segment = findSegment(t, at.pos, -1);
    const Placed start = at;
    for (auto _ : state) {
        at = moveWithCollision(t, at, {2, 0, -1});
        if (at.pos.x > 1900) at = start;
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_CollisionStep)->Unit(benchmark::kMicrosecond);

void BM_FlyMesh(benchmark::State& state) {
    const Pack pack = *parsePack(bench::benchPack(880, 20));
    for (auto _ : state) benchmark::DoNotOptimize(buildFlyMesh(level(), &pack));
}
BENCHMARK(BM_FlyMesh)->Unit(benchmark::kMillisecond);

void BM_CollisionTables(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(makeCollisionTables(level()));
}
BENCHMARK(BM_CollisionTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
