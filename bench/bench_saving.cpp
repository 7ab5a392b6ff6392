// Saving a large level: the document text for 2000 boxes, 100 snapshots of the same size and a
// 900-segment geometry cache, through the editor's save path (the host is in memory).
#include <benchmark/benchmark.h>

#include "FakeClock.h"
#include "FakeHost.h"
#include "cubrik/app/saving/LevelSession.h"

namespace cubrik {
namespace {

// seed shifts every room's x, so each seed gives a different level of the same size; rooms are
// never rotated.
BlockoutRef bigLevel(int n, int seed) {
    auto b = std::make_shared<Blockout>();
    b->name = "Big";
    b->id = "big";
    for (int i = 0; i < n; ++i) {
        Room r;
        r.id = "room" + std::to_string(i);
        r.name = "Room number " + std::to_string(i);
        r.x = (i % 40) * 40 + seed;
        r.z = (i / 40) * 40;
        r.w = r.h = r.d = 40;
        b->rooms.push_back(std::make_shared<const Room>(r));
    }
    return b;
}

// Three hundred room entries and `segments` segments of eight points each, every segment pointing
// at a room through an {"$r": index} object, built once and shared by reference.
JsonRef geometryCache(int segments) {
    Json rooms = Json::array();
    for (int i = 0; i < 300; ++i) rooms.push_back(Json{{"id", "room" + std::to_string(i)}, {"x", i}, {"w", 40}});
    Json segs = Json::array();
    for (int i = 0; i < segments; ++i) {
        Json pts = Json::array();
        for (int k = 0; k < 8; ++k) pts.push_back(Json::array({i * 20.5, k * 20.25, -i * 0.125}));
        segs.push_back(Json{{"room", Json{{"$r", i % 300}}},
                            {"lo", Json::array({i * 20, 0, 0})},
                            {"hi", Json::array({i * 20 + 20, 20, 20})},
                            {"pts", pts}});
    }
    return std::make_shared<const Json>(Json{{"key", "1f2e3d"}, {"rooms", rooms}, {"segs", segs}});
}

struct Pictures : PreviewSource {
    // Answers every request at once with the same 40000-character picture, whatever size is asked.
    void picture(int, int, std::function<void(std::optional<std::string>)> done) override {
        done(std::string("data:image/jpeg;base64,") + std::string(40000, 'A'));
    }
};

void BM_SaveLargeLevel(benchmark::State& state) {
    test::FakeClock clock;
    test::FakeHost host;
    // Host timers go onto the fake clock, so clock.settle() runs them without waiting in real
    // time.
    host.setScheduler([&](int ms, std::function<void()> fire) { clock.after(ms, std::move(fire)); });
    MemorySettings settings;
    Pictures pictures;
    Editor editor(bigLevel(2000, 0));
    const JsonRef cache = geometryCache(900);
    BuildForSave build;
    LevelSession session(editor, {host, clock, settings, pictures, [&] { return build; }, {}, {},
                                  randomIds(1), nullptr});
    session.startUp();
    // Runs whatever start-up scheduled before the level is replaced.
    clock.settle();
    editor.replaceLevel(bigLevel(2000, 0));
    // Each commit is a distinct 2000-room level, and each snapshot taken after it adds one, giving
    // 100 snapshots.
    for (int i = 0; i < 100; ++i) {
        (void)editor.commit(bigLevel(2000, i + 1));
        session.takeSnapshot(std::nullopt);
    }
    // What the build callback returns for every save: the committed level, a count of 900 segments
    // and the shared geometry cache.
    build.b = editor.committed();
    build.segments = 900;
    build.geometry = [&] { return cache; };
    session.save();  // the first save writes every snapshot's text
    clock.settle();
    // Only the saves after the first are timed, each settled so that its scheduled writes finish
    // inside the round.
    for (auto _ : state) {
        session.save();
        clock.settle();
    }
    // The size of the first file the in-memory host holds.
    state.counters["document_MB"] = double(host.files.begin()->second.text.size()) / 1e6;
    state.counters["snapshots"] = double(session.snapshots()->size());
}
BENCHMARK(BM_SaveLargeLevel)->Unit(benchmark::kMillisecond);

// The text alone, as a save builds it: the snapshots' lines are kept from the save before.
void BM_DocumentText(benchmark::State& state) {
    // The snapshot texts are made once and must outlive lines, whose views point into them.
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i)
        texts.push_back(snapshotText(Snapshot{"s" + std::to_string(i), "Snapshot", 1.7e12,
                                              bigLevel(2000, i + 1), std::nullopt}));
    // One view per snapshot text, passed as the lines kept from the save before.
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    Document doc;
    doc.level = bigLevel(2000, 0);
    doc.segments = 900;
    doc.preview = std::string("data:image/jpeg;base64,") + std::string(40000, 'A');
    doc.geometry = geometryCache(900);
    std::size_t size = 0;
    for (auto _ : state) {
        // Writes the level, preview, geometry and the 100 kept lines into one text each round.
        std::string text = writeDocument(doc, lines);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["document_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_DocumentText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
