// The fly-through's drawing under the machine's OpenGL (run under Xvfb, e.g. through
// scripts/gui-test.sh, with LP_NUM_THREADS=2 for llvmpipe): uploading a 900-picture pack, a
// cached pack to the first frame, and frames along a fixed path through a 900-segment level,
// textured and flat, without multisampling. CPU time is the whole process's, renderer threads
// included.
#include <benchmark/benchmark.h>

#include "FlyLevels.h"
#include "cubrik/fly/Collision.h"
#include "cubrik/fly/FlyCamera.h"
#include "cubrik/fly/FlyMesh.h"
#include "cubrik/app/fly/FlyRenderer.h"
#include "cubrik/app/fly/PackTextures.h"
#include "cubrik/host/textures/DesktopTextures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuaternion>
#include <QTemporaryDir>

#include <cmath>

namespace cubrik {
namespace {

// Both are created in main, and the context is made current there before any benchmark runs. Every
// benchmark draws through that one context.
QOpenGLContext* context = nullptr;
QOffscreenSurface* surface = nullptr;

// The pack bytes, the parsed pack and the level are function-local statics. They are built on
// first use and then shared, so only the first benchmark that asks pays for them. The raw bytes
// are kept so that BM_CachedPackToFirstFrame can gzip them.
const test::PackImage& packBytes() {
    static const test::PackImage p = bench::benchPack(880, 20);
    return p;
}
const Pack& pack() {
    static const Pack p = *parsePack(packBytes());
    return p;
}
const TexturedLevel& level() {
    static const TexturedLevel l = bench::corridors(9, 100, 880);
    return l;
}

// glFinish waits until the GPU has done all queued work, so each timed round includes the drawing
// and not just the queuing.
void finish() { context->functions()->glFinish(); }

// The view is the camera's inverse. It rotates by the conjugate of the turn quaternion, which is
// the inverse when the quaternion has unit length, then translates by minus the position.
// QQuaternion takes the scalar part first.
QMatrix4x4 viewOf(const FlyCamera& c) {
    QMatrix4x4 v;
    v.rotate(QQuaternion(float(c.turn.w), float(c.turn.x), float(c.turn.y), float(c.turn.z)).conjugated());
    v.translate(-float(c.pos.x), -float(c.pos.y), -float(c.pos.z));
    return v;
}

void BM_UploadPack(benchmark::State& state) {
    scene::PackTextures textures;
    for (auto _ : state) {
        // The same pack is uploaded again each round. Release happens once, after the loop.
        if (!textures.upload(pack())) state.SkipWithError("upload failed");
        finish();
    }
    textures.release();
    state.counters["layers"] = pack().pictures();
}
BENCHMARK(BM_UploadPack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// From the pack file in the cache (gzip, as downloaded) to the first frame drawn at 960 x 600:
// reading, inflating, parsing, meshes, collision tables, the camera, uploads and one frame.
void BM_CachedPackToFirstFrame(benchmark::State& state) {
    QTemporaryDir cache;
    // The pack is written gzipped as textures/3/d1.bin under the temporary cache folder, the same
    // folder, kind and name the service is given and asked for below.
    QDir().mkpath(cache.path() + "/textures/3");
    QFile file(cache.path() + "/textures/3/d1.bin");
    const test::PackImage gz = test::gzipped(packBytes());
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(gz.data()), static_cast<qint64>(gz.size()));
    file.close();
    host::textures::TexturesOptions options;
    options.cacheFolder = cache.path();
    host::textures::DesktopTextures service(options);
    // The framebuffer is made once. The renderer, mesh, tables and uploads are rebuilt inside
    // every round.
    QOpenGLFramebufferObject fbo(960, 600, QOpenGLFramebufferObject::Depth);
    for (auto _ : state) {
        auto bytes = service.texturePack(3, "d1");
        auto p = readPack(*bytes);
        const FlyMesh mesh = buildFlyMesh(level(), &*p);
        const CollisionTables tables = makeCollisionTables(level());
        const FlyCamera camera = startCamera(level(), tables);
        scene::FlyRenderer renderer;
        if (!renderer.init() || !renderer.setPack(&*p)) state.SkipWithError("renderer failed");
        renderer.setMesh(mesh);
        fbo.bind();
        context->functions()->glViewport(0, 0, 960, 600);
        context->functions()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QMatrix4x4 projection;
        // An aspect of 1.6 is 960 / 600.
        projection.perspective(float(FIELD_OF_VIEW), 1.6f, float(NEAR_PLANE), float(farPlane(level())));
        renderer.draw(projection, viewOf(camera), 0, scene::Look::Textured);
        finish();
        fbo.release();
        renderer.release();
    }
    state.counters["gzip_bytes"] = static_cast<double>(gz.size());
}
BENCHMARK(BM_CachedPackToFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One frame a iteration, the camera flying along the middle corridor and looking about.
void BM_Frame(benchmark::State& state) {
    // The three arguments are width, height and whether to texture (1) or draw flat (0).
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const scene::Look look = state.range(2) ? scene::Look::Textured : scene::Look::Flat;
    scene::FlyRenderer renderer;
    if (!renderer.init() || !renderer.setPack(&pack())) state.SkipWithError("renderer failed");
    const FlyMesh mesh = buildFlyMesh(level(), &pack());
    renderer.setMesh(mesh);
    QOpenGLFramebufferObject fbo(w, h, QOpenGLFramebufferObject::Depth);
    fbo.bind();
    QOpenGLFunctions* f = context->functions();
    f->glViewport(0, 0, w, h);
    QMatrix4x4 projection;
    projection.perspective(float(FIELD_OF_VIEW), float(w) / float(h), float(NEAR_PLANE), float(farPlane(level())));
    int frame = 0;
    for (auto _ : state) {
        // t runs from 0 to 599/600 over 600 frames, then wraps. For example, frame 300 gives t =
        // 0.5 and x = 10 + 980 = 990.
        const double t = (frame++ % 600) / 600.0;
        FlyCamera c;
        c.pos = {10 + 1960 * t, 10, -90};
        // The view direction sways with sines of t * 40 and t * 23 while staying near the +x axis.
        c.turn = lookAlong({std::cos(0.6 * std::sin(t * 40)), 0.15 * std::sin(t * 23), -0.4 * std::sin(t * 40)}, {0, 1, 0});
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.draw(projection, viewOf(c), float(t * 10), look);
        finish();
    }
    fbo.release();
    renderer.release();
    // Three vertices make each triangle of the level mesh.
    state.counters["triangles"] = mesh.levelVertices() / 3;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "textured"})
    ->Args({960, 600, 1})
    ->Args({960, 600, 0})
    ->Args({1280, 800, 1})
    ->Args({1280, 800, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
}  // namespace cubrik

int main(int argc, char** argv) {
    // Without DISPLAY or QT_QPA_PLATFORM there is no display to draw on. The program then exits
    // with 0 rather than failing.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("bench_fly_view needs a display: run it under Xvfb (scripts/gui-test.sh).\n", stderr);
        return 0;
    }
    QGuiApplication app(argc, argv);
    QSurfaceFormat format;
    // The context asks for OpenGL 3.3 core with a 24-bit depth buffer. The surface gets the same
    // format.
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    cubrik::context = new QOpenGLContext;
    cubrik::context->setFormat(format);
    cubrik::surface = new QOffscreenSurface;
    cubrik::surface->setFormat(format);
    cubrik::surface->create();
    // If no context can be made, the program stops with 1 before any benchmark runs.
    if (!cubrik::context->create() || !cubrik::context->makeCurrent(cubrik::surface)) {
        std::fprintf(stderr, "no OpenGL 3.3 context\n");
        return 1;
    }
    // Benchmarks run on this thread, where the context was made current above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cubrik::context->doneCurrent();
    delete cubrik::context;
    delete cubrik::surface;
    return 0;
}
