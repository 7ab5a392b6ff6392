// The editor window on a level of 2000 boxes: a change of the present state (one box moved)
// updating the Project rail and the Inspector; with 2000 problems shown, a build result
// reaching the window and an edit that sets them aside, each up to the window drawn again.
// Goal: under 10 ms each.
#include <benchmark/benchmark.h>

#include "BenchLevels.h"
#include "app/FakeHost.h"
#include "cubrik/app/window/EditorShell.h"

#include <QApplication>

namespace cubrik {
namespace {

void BM_StateChangeUpdatesRailAndInspector(benchmark::State& state) {
    test::FakeHost host;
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

// A build of the present state with a problem for every box but the first (none of them
// connects to it, as when the first box is moved away), and one note.
ShellBuild twoThousandProblems(const Blockout& b) {
    ShellBuild built;
    built.ofPresent = true;
    built.segments = static_cast<int>(b.rooms.size());
    built.vertices = 3456;
    built.hasBytes = true;
    for (std::size_t i = 1; i < b.rooms.size(); ++i)
        built.problems.push_back({b.rooms[i]->name + " doesn't connect to " + b.rooms[0]->name + ".",
                                  false, b.rooms[i]->id});
    built.problems.push_back({"2,000 segments: Descent and Descent II load up to 900, so this needs "
                              "a source port that allows more.", true, std::nullopt});
    return built;
}

std::shared_ptr<Editor> readyEditor() {
    auto editor = std::make_shared<Editor>(bench::twoThousandBoxes());
    editor->setReady();
    return editor;
}

struct ProblemWindow {
    test::FakeHost host;
    std::shared_ptr<Editor> editor = readyEditor();
    EditorShell shell{host, editor};
    int step = 0;

    ProblemWindow() {
        shell.resize(1360, 860);
        shell.show();
        editor->select(std::string("r1000"));
        shell.setBuild(twoThousandProblems(*editor->present()));
        QApplication::processEvents();
    }
    // One box moved by a grid step; until its build comes the window shows the state as busy.
    void edit() {
        auto next = std::make_shared<Blockout>(*editor->present());
        Room moved = *next->rooms[1000];
        moved.x += (++step % 2) ? 20 : -20;
        next->rooms[1000] = std::make_shared<const Room>(moved);
        (void)editor->commit(std::move(next));
        ShellBuild busy = shell.build();
        busy.ofPresent = false;
        busy.calculating = true;
        shell.setBuild(busy);
        QApplication::processEvents();
    }
};

void BM_BuildResultWith2000Problems(benchmark::State& state) {
    ProblemWindow w;
    for (auto _ : state) {
        state.PauseTiming();
        w.edit();
        ShellBuild built = twoThousandProblems(*w.editor->present());
        state.ResumeTiming();
        w.shell.setBuild(built);
        QApplication::processEvents();
    }
    state.counters["problems"] = w.shell.rail()->problems()->rowCount();
}
BENCHMARK(BM_BuildResultWith2000Problems)->Unit(benchmark::kMillisecond);

void BM_EditWith2000ProblemsShown(benchmark::State& state) {
    ProblemWindow w;
    for (auto _ : state) {
        w.edit();
        state.PauseTiming();
        w.shell.setBuild(twoThousandProblems(*w.editor->present()));
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditWith2000ProblemsShown)->Unit(benchmark::kMillisecond);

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
