#pragma once
// The build runner: the editor's side of building. It is given every new present state and
// builds the newest one in a worker process, one request at a time:
//   - a change when idle is sent at once; a change while a build is in flight ends that build
//     (its result would be stale) and waits SETTLE_MS without a change before the next;
//   - a build running past WATCHDOG_MS is stopped ("time"), and the user's stop() ends the build
//     in flight ("asked"); a stopped state is not built again until the level changes;
//   - a worker that breaks down is replaced and its state built again by a fresh one, once per
//     state; breaking down again on the same state ends the retries and tells the listener;
//   - when no worker can be started, builds run on the editor's thread from then on.
// It runs on the editor's thread only: timers and worker events must be delivered there. It has
// no Qt; QtBuildRunner (QtBuildRunner.h) gives it Qt's timers and worker processes.
//
// Use from the editor window:
//   runner.setListener({.segments = ..., .file = ..., .changed = ...});
//   runner.start();
//   runner.setState(present);        // after every change, undo and redo
//   runner.keep(opened, segs);       // segments read from an opened level's geometry cache
//   runner.built(), runner.busy(), runner.stopped(), runner.shownProblems(), runner.stop(),
//   runner.presentBytes()
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cubrik/Clock.h"
#include "cubrik/runner/BuildResult.h"
#include "cubrik/runner/BuildSteps.h"
#include "cubrik/runner/KeptSegments.h"
#include "cubrik/runner/Wire.h"

namespace cubrik {

inline constexpr int WATCHDOG_MS = 20000;
inline constexpr int SETTLE_MS = 150;
// How long a build runs before the editor shows that it is calculating, and before the view
// marks the box selected when it began as busy.
inline constexpr int BUSY_SHOWN_MS = 200;
inline constexpr int BUSY_MARKED_MS = 1000;

// What a worker tells the runner. Events come from the event loop, never from inside the
// factory or send(); the runner may destroy the worker from inside any of them.
struct WorkerEvents {
    std::function<void()> ready;                   // it started and speaks our messages
    std::function<void(BuildReply)> reply;
    std::function<void(std::string)> failed;       // it ended, or said something unreadable
};

// A running worker. Destroying it kills the worker at once, without waiting for it.
class WorkerHandle {
public:
    virtual ~WorkerHandle() = default;
    virtual void send(const BuildRequest& request) = 0;
};

// Starts a worker that reports to events; null when none can be started.
using WorkerFactory = std::function<std::unique_ptr<WorkerHandle>(WorkerEvents events)>;

// What the runner tells the editor. Each is optional.
struct BuildListener {
    // built() now holds the segments and problems of its state (with bytes too for a build in
    // place).
    std::function<void(const BuildResult&)> segments;
    // built() is final for its state: the bytes, or the error.
    std::function<void(const BuildResult&)> file;
    // Anything the editor shows may have changed: built, busy, stopped.
    std::function<void()> changed;
    // The worker broke down twice on the present state, which is left unbuilt: a sentence for
    // the user, said once. It is no problem of the level.
    std::function<void(const std::string&)> brokeDown;
};

class BuildRunner {
public:
    // inPlaceSteps are the steps of builds on the editor's thread.
    BuildRunner(Clock& timers, WorkerFactory makeWorker,
                BuildSteps inPlaceSteps = defaultBuildSteps());
    ~BuildRunner();
    BuildRunner(const BuildRunner&) = delete;
    BuildRunner& operator=(const BuildRunner&) = delete;

    void setListener(BuildListener listener);

    // Starts building (the newest state, if any) and ends it; end() kills the worker.
    void start();
    void end();

    // The new present state.
    void setState(BlockoutRef b);
    // The user's Stop: ends the build in flight in the worker, if any.
    void stop();
    // Segments that fit b (from a checked geometry cache): building b skips the segment step.
    // They are forgotten when b is.
    void keep(const BlockoutRef& b, SegmentsRef segs);
    // The game data's numbers the level file takes (the stand-ins until set). A change builds
    // the present state's file again; until then it has none.
    void setGameValues(const GameValues& values);
    const GameValues& gameValues() const { return values_; }

    // The last result; it may belong to an older state. Null before the first.
    const BuildResultRef& built() const { return built_; }
    // True while built() is not the present state's and the present state is neither stopped
    // nor given up after breakdowns.
    bool busy() const;
    // When busy() last became true, by the timers' steady clock.
    std::optional<std::int64_t> busySince() const { return busySince_; }
    // The stop record when it belongs to the present state.
    std::optional<Stopped> stopped() const;
    // The problem list shown for the present state: the stop's sentence, else the failure's,
    // else the problems of built(), with gameDataNote's sentence last when it applies.
    BuildProblems shownProblems() const;
    // The level file of the present state, once built: what Export and Fly use; else null.
    BytesRef presentBytes() const;
    // Builds run on the editor's thread (for good).
    bool inPlace() const { return inPlace_; }

private:
    void pump();
    void makeWorker();
    void endWorker(bool restart);
    void buildHere(const BlockoutRef& b);
    void onReady(std::uint64_t generation);
    void onReply(std::uint64_t generation, BuildReply reply);
    void onFailed(std::uint64_t generation, const std::string& message);
    void onWatchdog(std::int64_t id);
    void cancel(std::optional<Clock::TimerId>& timer);
    void settled();
    void notify();
    void emitSegments();
    void emitFile();

    Clock& timers_;
    WorkerFactory makeWorker_;
    BuildSteps inPlaceSteps_;
    BuildListener listener_;
    KeptSegments kept_;

    std::unique_ptr<WorkerHandle> worker_;
    std::uint64_t generation_ = 0;  // of the present worker: events of ended ones are dropped
    bool workerReady_ = false;
    bool inPlace_ = false;
    bool alive_ = false;
    std::int64_t next_ = 0;
    std::int64_t working_ = 0;  // 0 idle, -1 a build in place pending, else the request in flight
    BlockoutRef target_;
    BlockoutRef latest_;
    BlockoutRef lastSent_;
    std::optional<Clock::TimerId> watchdog_;
    std::optional<Clock::TimerId> settle_;
    std::optional<Clock::TimerId> here_;  // the pending build in place
    BuildResultRef built_;
    std::optional<Stopped> stopped_;
    BlockoutRef retried_;     // the state last sent again after a breakdown
    BlockoutRef givenUp_;     // the state whose worker broke down twice
    std::optional<std::int64_t> busySince_;
    GameValues values_;
};

// What a level that uses things the game draws from its data is told when the build has only
// the stand-ins; nothing when it uses none of them.
std::optional<std::string> gameDataNote(const Blockout& b, const GameValues& values);
// "The level couldn't be worked out: {E}"
std::string failedText(std::string_view error);
// What the user is told when the worker broke down twice on one state: its message, then why
// nothing more happens.
std::string brokeDownText(std::string_view message);
// The sentence shown for a stopped build.
std::string stoppedText(StopWhy why);
// What the status line adds to the segment count: " (calculating…)" while it shows that it is
// calculating, " (stopped)" when the present state is stopped, else nothing.
std::string_view buildStatusSuffix(bool calculatingShown, bool stopped);

}  // namespace cubrik
