// The editing tools on a level of 2000 boxes, the most a document holds. Goals: a pointer move
// to an updated preview (picking and placing) under 2 ms; a handle drag's step (the maths and
// the new state) far inside a frame, so the drag redraws at the view's frame rate.
#include <benchmark/benchmark.h>

#include "BenchLevels.h"
#include "cubrik/tools/Gizmo.h"
#include "cubrik/tools/Handles.h"
#include "cubrik/tools/Insert.h"
#include "cubrik/tools/ListOps.h"
#include "cubrik/tools/Pick.h"
#include "cubrik/tools/Placement.h"
#include "cubrik/tools/WheelResize.h"

namespace cubrik::tools {
namespace {

ViewCamera camera() {
    ViewCamera cam;
    cam.pos = {-500, 600, -700};
    cam.forward = unit(V3{400, -500, 600});
    return cam;
}

// A pointer sweeping across the view: pick the box under it and place the new box.
void BM_PointerMoveToPreview(benchmark::State& state) {
    BlockoutRef b = bench::twoThousandBoxes();
    ViewCamera cam = camera();
    NewPrimitiveForm form = withSolid(NewPrimitiveForm{}, state.range(0) != 0);
    int px = 0;
    for (auto _ : state) {
        Ray ray = rayThrough(cam, px % 1280, 300 + (px % 7) * 40, 1280, 800);
        auto hit = pickBox(*b, ray);
        auto p = placeNewBox(*b, form, 20, PointerView{ray, cam, 800}, hit);
        benchmark::DoNotOptimize(p);
        px += 37;
    }
}
BENCHMARK(BM_PointerMoveToPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One movement of a move-handle drag: the gizmo's pick, the corner, and the live state.
void BM_MoveDragStep(benchmark::State& state) {
    BlockoutRef b = bench::twoThousandBoxes();
    ViewCamera cam = camera();
    const std::size_t i = 1234;
    const Room& r = *b->rooms[i];
    V3 middle = middleOf(r);
    auto drag = GizmoMoveDrag::start(GizmoPart::XZ, middle, Ray{cam.pos, unit(middle - cam.pos)},
                                     cam);
    int n = 0;
    for (auto _ : state) {
        V3 to = middle + V3{double(n % 400), 0, double(n % 300)};
        auto moved = drag->update(Ray{cam.pos, unit(to - cam.pos)});
        MoveStep step = moveBox(r, *moved, 20);
        BlockoutRef live = withRoom(*b, i, step.room);
        benchmark::DoNotOptimize(live);
        ++n;
    }
}
BENCHMARK(BM_MoveDragStep)->Unit(benchmark::kMicrosecond);

// One movement of a resize drag, with the live state.
void BM_ResizeDragStep(benchmark::State& state) {
    BlockoutRef b = bench::twoThousandBoxes();
    ViewCamera cam = camera();
    const std::size_t i = 1234;
    const Room& r = *b->rooms[i];
    V3 handle = faceMiddle(r, FaceId::XPlus);
    auto drag = ResizeDrag::start(r, FaceId::XPlus, Ray{cam.pos, unit(handle - cam.pos)}, cam);
    int n = 0;
    for (auto _ : state) {
        V3 to = handle + V3{double(n % 400), 0, 0};
        auto next = drag->update(Ray{cam.pos, unit(to - cam.pos)}, r, 20);
        BlockoutRef live = next ? withRoom(*b, i, *next) : b;
        benchmark::DoNotOptimize(live);
        ++n;
    }
}
BENCHMARK(BM_ResizeDragStep)->Unit(benchmark::kMicrosecond);

// The handles for one frame: the gizmo's geometry and the part under the pointer.
void BM_GizmoFrame(benchmark::State& state) {
    ViewCamera cam = camera();
    V3 middle{20, 20, 20};
    int n = 0;
    for (auto _ : state) {
        Ray ray = rayThrough(cam, 600 + n % 80, 380 + n % 40, 1280, 800);
        GizmoShape move = moveGizmo(middle), turn = turnGizmo(middle);
        auto part = hoverMovePart(middle, ray, 1.5);
        auto ring = hoverTurnRing(middle, ray, 1.5);
        benchmark::DoNotOptimize(move);
        benchmark::DoNotOptimize(turn);
        benchmark::DoNotOptimize(part);
        benchmark::DoNotOptimize(ring);
        ++n;
    }
}
BENCHMARK(BM_GizmoFrame)->Unit(benchmark::kMicrosecond);

// The list edits on the full level less one box (each makes a state of 2000 rooms).
void BM_ListEdits(benchmark::State& state) {
    BlockoutRef full = bench::twoThousandBoxes();
    std::vector<RoomRef> rooms(full->rooms.begin(), full->rooms.end() - 1);
    BlockoutRef b = withRooms(*full, rooms);
    IdSource ids = randomIds(7);
    for (auto _ : state) {
        auto inserted = insertNext(b, "r1000", FaceId::XPlus, ids);
        auto duplicated = duplicateRoom(b, "r1000", ids);
        auto back = sendBackward(b, "r1999");
        benchmark::DoNotOptimize(inserted);
        benchmark::DoNotOptimize(duplicated);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ListEdits)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cubrik::tools

BENCHMARK_MAIN();
