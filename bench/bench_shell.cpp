// The editor window on a level of 2000 boxes: a change of the present state (one box moved)
// updating the Project rail and the Inspector. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include "BenchLevels.h"
#include "app/window/WindowFakeHost.h"
#include "cubrik/app/window/EditorShell.h"

#include <QApplication>

namespace cubrik {
namespace {

void BM_StateChangeUpdatesRailAndInspector(benchmark::State& state) {
    test::WindowHost host;
    auto editor = std::make_shared<Editor>(bench::twoThousandBoxes());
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
