// The editor window on a level of 2000 boxes: a change of the present state (one box moved)
// updating the Project rail and the Inspector. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include "app/window/WindowFakeHost.h"
#include "cubrik/app/window/EditorShell.h"

#include <QApplication>

namespace cubrik {
namespace {

BlockoutRef bigLevel() {
    auto b = std::make_shared<Blockout>();
    b->name = "Two thousand boxes";
    for (int i = 0; i < 2000; ++i) {
        Room r;
        r.id = "r" + std::to_string(i);
        r.name = "Box " + std::to_string(i + 1);
        r.x = (i % 20) * 40 - 400;
        r.y = (i / 400) * 40;
        r.z = ((i / 20) % 20) * 40 - 400;
        r.w = 40, r.h = 40, r.d = 40;
        r.solid = i % 7 == 0;
        if (i % 13 == 0) r.shape = Shape::Cylinder;
        b->rooms.push_back(std::make_shared<const Room>(std::move(r)));
    }
    return b;
}

void BM_StateChangeUpdatesRailAndInspector(benchmark::State& state) {
    test::WindowHost host;
    auto editor = std::make_shared<Editor>(bigLevel());
    editor->setReady();
    EditorShell shell(host, editor);
    shell.resize(1360, 860);
    shell.show();
    QApplication::processEvents();
    editor->select(std::string("r1000"));
    int step = 0;
    for (auto _ : state) {
        // One box moved by a grid step: the rail's rows and the Inspector follow the new state.
        auto next = std::make_shared<Blockout>(*editor->present());
        Room moved = *next->rooms[1000];
        moved.x += (++step % 2) ? 20 : -20;
        next->rooms[1000] = std::make_shared<const Room>(moved);
        benchmark::DoNotOptimize(editor->commit(std::move(next)));
    }
}
BENCHMARK(BM_StateChangeUpdatesRailAndInspector)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

int main(int argc, char** argv) {
    // The window's widgets draw nothing here: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
