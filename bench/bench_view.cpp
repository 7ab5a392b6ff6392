// The edit view's plain work: picking against every box, and the records made again when one
// box of a large level moves.
#include <benchmark/benchmark.h>

#include "ViewLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/view/Camera.h"
#include "cubrik/view/LevelGeometry.h"
#include "cubrik/view/Picking.h"
#include "cubrik/view/RoomRecord.h"

namespace cubrik {
namespace {

using namespace view;

void pickIn2000Rooms(benchmark::State& state) {
    auto b = bench::gridLevel(2000);
    RoomRecords records;
    records.update(b);
    Camera c = firstCamera();
    std::vector<Span> boxes;
    for (const auto& r : records.all()) boxes.push_back(r->box);
    showView(c, {1100, 760}, "persp", boxes);
    int i = 0;
    for (auto _ : state) {
        Ray r = rayAt(c, {1100, 760}, 100 + (i * 37) % 900, 100 + (i * 53) % 560);
        benchmark::DoNotOptimize(pickBox(records.all(), r));
        ++i;
    }
}
BENCHMARK(pickIn2000Rooms)->Unit(benchmark::kMicrosecond);

void oneBoxMovedIn2000(benchmark::State& state) {
    auto b = bench::gridLevel(2000);
    RoomRecords records;
    records.update(b);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto next = std::make_shared<Blockout>(*b);
        Room moved = *next->rooms[1000];
        moved.y += (++i % 2) ? 20 : -20;
        next->rooms[1000] = std::make_shared<Room>(moved);
        state.ResumeTiming();
        benchmark::DoNotOptimize(records.update(next));
        b = next;
    }
}
BENCHMARK(oneBoxMovedIn2000)->Unit(benchmark::kMillisecond);

// What a new build costs the view before its next frame: shells, sides, outline, cube edges.
void levelGeometryOf2000(benchmark::State& state) {
    BlockoutRef b = bench::gridLevel(2000);
    auto segs = segmentsOf(b);
    state.counters["segments"] = double(segs->size());
    for (auto _ : state) benchmark::DoNotOptimize(levelGeometry(b, *segs));
}
BENCHMARK(levelGeometryOf2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
