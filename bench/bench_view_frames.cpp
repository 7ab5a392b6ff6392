// The edit view drawn by OpenGL (run under Xvfb: scripts/gui-test.sh bench_view_frames):
// frames of a 900-segment level while orbiting, in each look; the frame after one box of a
// 2000-box level moved; the preview picture's drawing. cpu_ms counts every thread of the
// process (the software renderer draws on its own), wall_ms the time the frame took. Frames
// are counted by the view itself: a run in which it drew none fails instead of reporting.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <memory>

#include "ViewLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/app/view/EditView.h"

namespace cubrik {
namespace {

using namespace view;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Clock {
    double cpu0 = cpuSeconds();
    std::chrono::steady_clock::time_point wall0 = std::chrono::steady_clock::now();
    void report(benchmark::State& state) {
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        double n = double(state.iterations());
        state.counters["cpu_ms"] = (cpuSeconds() - cpu0) * 1000 / n;
        state.counters["wall_ms"] = wall * 1000 / n;
    }
};

std::unique_ptr<EditView> viewOf(const BlockoutRef& b) {
    auto v = std::make_unique<EditView>();
    v->resize(1100, 760);  // the view's part of the editor's first window
    v->show();
    if (!QTest::qWaitForWindowExposed(v.get())) qWarning("the view was not shown");
    v->setBlockout(b, std::nullopt, BuildShown{b, segmentsOf(b), {}}, true);
    v->showView("persp");
    return v;
}

// Set when a run drew no frames: the program then ends with a failure.
bool undrawn = false;

void fail(benchmark::State& state, const std::string& why) {
    undrawn = true;
    state.SkipWithError(why.c_str());
}

// One frame drawn and on the screen: false when the view drew none. Qt turns a repaint that
// comes within a refresh of the last one into a later update, as it does in the editor: the
// frame is then waited for, so that every frame counted was drawn.
bool drawNow(EditView& v) {
    const int before = v.framesDrawn();
    v.repaint();
    QDeadlineTimer deadline(2000);
    QTimer wake;  // the wait below ends at the latest with its tick
    wake.start(20);
    while (v.framesDrawn() == before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (v.failed() || !v.context()) return false;
    v.makeCurrent();
    QOpenGLContext::currentContext()->functions()->glFinish();
    v.doneCurrent();
    return v.framesDrawn() > before;
}

// Counts the frames drawn in the timed loop; none, or fewer than the loop asked for, ends the
// run with an error rather than a figure for frames that weren't drawn.
struct Frames {
    EditView& view;
    int first = view.framesDrawn();
    bool check(benchmark::State& state) {
        const double drawn = view.framesDrawn() - first;
        state.counters["frames"] = drawn;
        if (drawn >= double(state.iterations())) return true;
        const std::string why = view.failed() ? "the view has no OpenGL 3.3"
                                              : "the view drew " + std::to_string(int(drawn)) + " of " +
                                                    std::to_string(state.iterations()) + " frames";
        fail(state, why);
        return false;
    }
};

// Turns the camera about its target a little each frame.
void orbit(benchmark::State& state, EditView& v) {
    if (!drawNow(v)) return fail(state, "the view draws no frame");
    CameraRecord r = v.getCamera();
    Frames frames{v};
    Clock clock;
    for (auto _ : state) {
        r.pos = r.target + Quat::about({0, 1, 0}, 0.02).rotate(r.pos - r.target);
        r.quat = Quat::about({0, 1, 0}, 0.02) * r.quat;
        v.setCamera(r);
        drawNow(v);
    }
    if (frames.check(state)) clock.report(state);
}

void orbitFrames(benchmark::State& state) {
    BlockoutRef b = bench::gridLevel(1050);
    state.counters["segments"] = double(segmentsOf(b)->size());
    auto v = viewOf(b);
    v->setLook(Look(state.range(0)));
    orbit(state, *v);
}
BENCHMARK(orbitFrames)->Arg(int(Look::Wire))->Arg(int(Look::Solid))->Arg(int(Look::Textured))
    ->Unit(benchmark::kMillisecond)->MinTime(3);

// The same on three rooms in the solid look: what a frame costs whatever the level.
void orbitSmallFrames(benchmark::State& state) {
    auto v = viewOf(bench::gridLevel(3));
    v->setLook(Look::Solid);
    orbit(state, *v);
}
BENCHMARK(orbitSmallFrames)->Unit(benchmark::kMillisecond)->MinTime(3);

void oneBoxMovedFrame(benchmark::State& state) {
    auto b = bench::gridLevel(2000);
    auto segs = segmentsOf(b);
    BlockoutRef shown = b;
    auto v = viewOf(b);
    if (!drawNow(*v)) return fail(state, "the view draws no frame");
    int i = 0;
    double setMs = 0;
    Frames frames{*v};
    Clock clock;
    for (auto _ : state) {
        auto next = std::make_shared<Blockout>(*shown);
        Room moved = *next->rooms[1000];
        moved.y += (++i % 2) ? 20 : -20;
        next->rooms[1000] = std::make_shared<Room>(moved);
        auto t0 = std::chrono::steady_clock::now();
        // Dragging: the build is the old state's until the new one arrives.
        v->setBlockout(next, "r1000", BuildShown{b, segs, {}}, false);
        setMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        drawNow(*v);
        shown = next;
    }
    if (!frames.check(state)) return;
    clock.report(state);
    state.counters["set_ms"] = setMs / double(state.iterations());
}
BENCHMARK(oneBoxMovedFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

void previewPicture(benchmark::State& state) {
    auto v = viewOf(bench::gridLevel(1050));
    v->setLook(Look::Solid);
    if (!drawNow(*v) || v->renderPreview({480, 300}).isNull())
        return fail(state, "the view draws no preview");
    Clock clock;
    for (auto _ : state) benchmark::DoNotOptimize(v->renderPreview({480, 300}));
    clock.report(state);
}
BENCHMARK(previewPicture)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace cubrik

int main(int argc, char** argv) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cubrik::undrawn) {
        std::fprintf(stderr, "bench_view_frames: frames were not drawn; the figures measure nothing\n");
        return 1;
    }
    return 0;
}
