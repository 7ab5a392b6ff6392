// Building in the background: the cost of the geometry cache's key and check, of the worker's
// messages for a big state, and of starting a fresh worker.
#include <benchmark/benchmark.h>

#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cubrik/runner/BuildWorker.h"
#include "cubrik/runner/Wire.h"
#include "cubrik/doc/GeometryCache.h"

// Declared for posix_spawn in BM_FreshWorker, which hands the benchmark's own environment on to
// the worker program.
extern char** environ;

namespace cubrik {
namespace {

// BM_CheckCache treats the cache as refused unless it gives back exactly SEGMENTS segments.
constexpr int BOXES = 2000;
constexpr int SEGMENTS = 15000;

// Rooms go 40 along x and 10 along z, with a new layer every 400. For example, i = 437 gives x =
// 37 * 100 = 3700, y = 1 * 60 = 60 and z = (10 % 10) * 100 = 0. Every seventh room has grate
// sides. Every eleventh is a solid eight-sided cylinder turned 30 degrees. Room 0 is both.
BlockoutRef bigState() {
    auto b = std::make_shared<Blockout>();
    b->name = "bench";
    for (int i = 0; i < BOXES; ++i) {
        Room r;
        r.id = "r" + std::to_string(i);
        r.name = "Room " + std::to_string(i);
        r.x = (i % 40) * 100, r.y = (i / 400) * 60, r.z = ((i / 40) % 10) * 100;
        r.w = 80, r.h = 60, r.d = 80;
        if (i % 7 == 0) r.sides = SideKind::Grate;
        if (i % 11 == 0) {
            r.solid = true;
            r.shape = Shape::Cylinder;
            r.sideCount = 8;
            r.rot = std::array<double, 3>{0, 30, 0};
        }
        b->rooms.push_back(std::make_shared<const Room>(std::move(r)));
    }
    return b;
}

// Segments spread over the rooms, a fifth of them with corners of their own and an inner side.
SegmentsRef bigSegments(const Blockout& b) {
    auto segs = std::make_shared<Segments>();
    for (int i = 0; i < SEGMENTS; ++i) {
        SegmentBox s;
        // The index is computed in size_t. It spreads the 15000 segments evenly, 7 or 8 to each of
        // the 2000 rooms. The last one, i = 14999, lands on room 14999 * 2000 / 15000 = 1999, so
        // the index stays inside rooms.
        s.room = b.rooms[static_cast<std::size_t>(i) * b.rooms.size() / SEGMENTS];
        s.lo = V3{i * 1.0, 2, 3.5};
        s.hi = V3{i + 20.0, 22, 23.25};
        // Every fifth segment (i = 0, 5, 10 …, 3000 in all) gets a surrounding room, eight corner
        // points of its own and an inner side.
        if (i % 5 == 0) {
            s.around = b.rooms[0];
            s.pts = std::array<V3, 8>{};
            for (int k = 0; k < 8; ++k) (*s.pts)[k] = V3{i + k * 0.5, k * 1.25, 3 + k / 65536.0};
            s.inner = InnerSide{i % 6, b.rooms[0], {{{0, 0}, {1, 0}, {1, 1.5}, {0, 1.5}}}, 1, false};
        }
        segs->push_back(s);
    }
    return segs;
}

void BM_CacheKey(benchmark::State& state) {
    BlockoutRef b = bigState();
    // The state is built once outside the loop, so only the key computation over 2000 rooms is
    // timed.
    for (auto _ : state) benchmark::DoNotOptimize(cacheKey(*b));
}
BENCHMARK(BM_CacheKey)->Unit(benchmark::kMillisecond);

void BM_CheckCache(benchmark::State& state) {
    BlockoutRef b = bigState();
    // The stored cache is made once from the same state and segments, so each round times only the
    // check against an unchanged state.
    Json stored = geometryJson(makeGeometryCache(*b, bigSegments(*b)));
    for (auto _ : state) {
        SegmentsRef segs = checkGeometryCache(*b, stored);
        if (!segs || segs->size() != SEGMENTS) state.SkipWithError("cache refused");
        benchmark::DoNotOptimize(segs);
    }
}
BENCHMARK(BM_CheckCache)->Unit(benchmark::kMillisecond);

void BM_MakeCacheText(benchmark::State& state) {
    BlockoutRef b = bigState();
    SegmentsRef segs = bigSegments(*b);
    for (auto _ : state) benchmark::DoNotOptimize(geometryText(makeGeometryCache(*b, segs)));
}
BENCHMARK(BM_MakeCacheText)->Unit(benchmark::kMillisecond);

// The editor's thread, per build: the request written out...
void BM_EditorThreadRequest(benchmark::State& state) {
    BlockoutRef b = bigState();
    for (auto _ : state) {
        Bytes request;
        // The request bytes start empty every round, so each round writes the whole state out
        // again.
        appendRequest(request, {1, b, nullptr, {}});
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_EditorThreadRequest)->Unit(benchmark::kMillisecond);

// ...and the segments reply, read on a pool thread, linked to the state's rooms.
void BM_EditorThreadRelink(benchmark::State& state) {
    BlockoutRef b = bigState();
    Bytes bytes;
    appendSegmentsReply(bytes, 1, *bigSegments(*b), {});
    // The payload skips the FRAME_HEADER_BYTES header, so readReply gets only the frame's body.
    std::span<const std::uint8_t> payload(bytes.data() + FRAME_HEADER_BYTES,
                                          bytes.size() - FRAME_HEADER_BYTES);
    for (auto _ : state) {
        // The reply is read again each round with the timer paused. Relink therefore always starts
        // from freshly read segments, and only relink itself is timed.
        state.PauseTiming();
        auto reply = readReply(FrameKind::Segments, payload);
        state.ResumeTiming();
        relink(*reply->segs, *b);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_EditorThreadRelink)->Unit(benchmark::kMillisecond);

// The segments reply read from its bytes, on a pool thread.
void BM_PoolThreadReadSegmentsReply(benchmark::State& state) {
    BlockoutRef b = bigState();
    Bytes bytes;
    appendSegmentsReply(bytes, 1, *bigSegments(*b), {});
    std::span<const std::uint8_t> payload(bytes.data() + FRAME_HEADER_BYTES,
                                          bytes.size() - FRAME_HEADER_BYTES);
    for (auto _ : state) benchmark::DoNotOptimize(readReply(FrameKind::Segments, payload));
    // This counts the whole frame, header included.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PoolThreadReadSegmentsReply)->Unit(benchmark::kMillisecond);

// Writes all of bytes, then reads frames until n have come.
bool roundTrip(int out, int in, const Bytes& bytes, int n, FrameReader& frames) {
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t k = ::write(out, bytes.data() + done, bytes.size() - done);
        if (k <= 0) return false;
        done += static_cast<std::size_t>(k);
    }
    std::vector<std::uint8_t> chunk(1 << 16);
    for (int got = 0; got < n;) {
        auto f = frames.next();
        // An empty outer result is a stream the reader cannot go on with. An empty inner result
        // means more bytes are needed, so the loop falls through to read up to 64 KiB and feed
        // them.
        if (!f) return false;
        if (*f) {
            // A hello frame is only counted. Any other frame must parse as a reply, or the round
            // trip fails.
            if ((*f)->kind != FrameKind::Hello) {
                auto reply = readReply((*f)->kind, (*f)->payload);
                if (!reply) return false;
            }
            ++got;
            continue;
        }
        ssize_t k = ::read(in, chunk.data(), chunk.size());
        // A read of 0 means every write end of the pipe is closed, so no more frames can come.
        if (k <= 0) return false;
        frames.feed(chunk.data(), static_cast<std::size_t>(k));
    }
    return true;
}

// A whole request and its two replies through a worker process whose steps cost next to
// nothing (a copy of the file's bytes): the overhead a build pays for running elsewhere.
void BM_WorkerRoundTrip(benchmark::State& state) {
    BlockoutRef b = bigState();
    int toWorker[2], fromWorker[2];
    if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) return state.SkipWithError("no pipes");
    pid_t pid = fork();
    // The child keeps only its ends: it reads requests from toWorker[0] and writes replies to
    // fromWorker[1].
    if (pid == 0) {
        close(toWorker[1]);
        close(fromWorker[0]);
        // Worked out once: what is measured is the messages alone.
        BuildSteps steps;
        SegmentsRef segs;
        // segs is captured by value into a mutable lambda, so the lambda's own copy keeps the
        // first result. Later requests get the same pointer back without building again.
        steps.segments = [segs](const BlockoutRef& s) mutable {
            if (!segs) segs = bigSegments(*s);
            return segs;
        };
        // 2 << 20 is 2,097,152 bytes, each of value 7.
        const Bytes file(2 << 20, 7);
        steps.file = [file](const BlockoutRef&, const Segments&, const GameValues&) -> Result<Bytes> { return file; };
        // _exit ends the child with the worker's result and skips the exit handlers of the forked
        // benchmark process.
        _exit(runBuildWorker(toWorker[0], fromWorker[1], steps));
    }
    close(toWorker[0]);
    close(fromWorker[1]);
    FrameReader frames;
    Bytes none;
    // The worker's hello is read before the timed loop, with nothing written and one frame
    // expected.
    if (!roundTrip(toWorker[1], fromWorker[0], none, 1, frames)) state.SkipWithError("no hello");
    std::uint32_t id = 0;
    for (auto _ : state) {
        Bytes request;
        // Each round sends a new id, starting at 1, and waits for the two frames it brings back.
        appendRequest(request, {++id, b, nullptr, {}});
        if (!roundTrip(toWorker[1], fromWorker[0], request, 2, frames)) {
            state.SkipWithError("worker failed");
            break;
        }
    }
    // Closing toWorker[1] gives the worker end of input. wait4 then blocks until it exits and
    // fills in its resource use.
    close(toWorker[1]);
    close(fromWorker[0]);
    rusage worker{};
    wait4(pid, nullptr, 0, &worker);
    // User plus system CPU in seconds, with microseconds scaled by 1e-6. For example, 1.5 s over
    // 300 rounds reports 5 ms a round. The total includes the hello and the one-off segment build.
    const double cpu = static_cast<double>(worker.ru_utime.tv_sec + worker.ru_stime.tv_sec) +
                       1e-6 * static_cast<double>(worker.ru_utime.tv_usec + worker.ru_stime.tv_usec);
    state.counters["worker_cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMillisecond);

#ifdef CUBRIK_PROGRAM
// Stop to a fresh worker ready: the old worker killed, the desktop program started in worker
// mode, and its hello read.
void BM_FreshWorker(benchmark::State& state) {
    // Holds the worker spawned by the previous round. It is killed and reaped at the start of the
    // next round, so that cost is timed, and the last one is killed after the loop.
    pid_t old = 0;
    for (auto _ : state) {
        if (old > 0) {
            ::kill(old, SIGKILL);
            waitpid(old, nullptr, 0);
        }
        int fromWorker[2], toWorker[2];
        if (pipe(fromWorker) != 0 || pipe(toWorker) != 0) return state.SkipWithError("no pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The pipe ends become the spawned program's stdin (0) and stdout (1).
        posix_spawn_file_actions_adddup2(&actions, toWorker[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromWorker[1], 1);
        // These are writable char arrays because posix_spawn takes argv as char* const[].
        char program[] = CUBRIK_PROGRAM;
        char flag[] = "--build-worker";
        char* argv[] = {program, flag, nullptr};
        if (posix_spawn(&old, program, &actions, nullptr, argv, environ) != 0)
            return state.SkipWithError("no worker");
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends so that only the worker holds them.
        close(fromWorker[1]);
        close(toWorker[0]);
        FrameReader frames;
        Bytes none;
        if (!roundTrip(toWorker[1], fromWorker[0], none, 1, frames)) state.SkipWithError("no hello");
        close(fromWorker[0]);
        close(toWorker[1]);
    }
    if (old > 0) {
        ::kill(old, SIGKILL);
        waitpid(old, nullptr, 0);
    }
}
BENCHMARK(BM_FreshWorker)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace cubrik
