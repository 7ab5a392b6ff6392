// Reading and writing a level document of 2000 boxes, the most a document holds. Goal: each
// under 20 ms, so that saving as the user works and opening a level stay unnoticed.
#include <benchmark/benchmark.h>

#include "cubrik/doc/Document.h"

namespace cubrik {
namespace {

// 2000 boxes on a grid, a mix of rooms, solids, turned and shaped ones, as a big level has them.
BlockoutRef bigLevel() {
    auto b = std::make_shared<Blockout>();
    b->id = "bench01";
    b->name = "Two thousand boxes";
    b->light = 0.65;
    for (int i = 0; i < 2000; ++i) {
        Room r;
        r.id = "r" + std::to_string(i);
        r.name = "Box " + std::to_string(i + 1);
        r.x = (i % 20) * 40 - 400;
        r.y = (i / 400) * 40;
        r.z = ((i / 20) % 20) * 40 - 400;
        r.w = 40, r.h = 40, r.d = 40;
        r.theme = static_cast<ThemeId>(i % 3);
        if (i % 7 == 0) r.solid = true;
        if (i % 11 == 0) r.rot = std::array<double, 3>{0, 22.5 + i % 5, 0};
        if (i % 13 == 0) {
            r.shape = Shape::Cylinder;
            r.sideCount = 12;
            r.axis = 2;
        }
        if (i % 17 == 0) {
            r.sides = SideKind::Grate;
            r.open = {FaceId::YPlus, FaceId::YMinus};
        }
        b->rooms.push_back(std::make_shared<const Room>(std::move(r)));
    }
    return b;
}

Document bigDocument() {
    Document doc;
    doc.level = bigLevel();
    doc.segments = 5210;
    doc.preview = "data:image/jpeg;base64," + std::string(40000, 'A');
    return doc;
}

void BM_WriteDocument(benchmark::State& state) {
    Document doc = bigDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = writeDocument(doc);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
    std::string text = writeDocument(bigDocument());
    IdSource ids = randomIds(1);
    for (auto _ : state) {
        auto doc = readDocument(text, ids);
        if (!doc) state.SkipWithError(doc.message().c_str());
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
