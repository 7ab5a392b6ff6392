/*
 * Drives the newest state through builds using working_: zero when idle, -1 while a build in place
 * waits on its zero-delay timer, else the id of the request in flight. setState, settled, start,
 * setGameValues and the worker's handlers all lead to pump, which starts a build only when latest_
 * differs from lastSent_. endWorker raises generation_, so events from a killed worker are dropped
 * by the handlers. Paths that can change built, busy or stopped end in notify, which also keeps
 * busySince_. The text helpers at the end give the sentences the editor shows.
 */
#include "cubrik/runner/BuildRunner.h"

#include <algorithm>
#include <utility>

namespace cubrik {

BuildRunner::BuildRunner(Clock& timers, WorkerFactory makeWorker, BuildSteps inPlaceSteps)
    : timers_(timers), makeWorker_(std::move(makeWorker)), inPlaceSteps_(std::move(inPlaceSteps)) {}

BuildRunner::~BuildRunner() {
    // Cleared first, so nothing done while ending reaches the listener.
    listener_ = {};
    end();
}

void BuildRunner::setListener(BuildListener listener) { listener_ = std::move(listener); }

void BuildRunner::start() {
    alive_ = true;
    // Forgetting the last sent state makes pump send the newest one again, even if end() killed
    // the worker that had it.
    lastSent_.reset();
    pump();
    notify();
}

void BuildRunner::end() {
    alive_ = false;
    cancel(settle_);
    cancel(here_);
    // Ending the timer above leaves a pending build in place with nobody to finish it, so -1 is
    // cleared here; a positive id is cleared by endWorker.
    if (working_ < 0) working_ = 0;
    endWorker(false);
}

void BuildRunner::setState(BlockoutRef b) {
    latest_ = std::move(b);
    // States compare by identity, so a redo back to the state last sent needs no build.
    if (latest_ != lastSent_) {
        // While a build is in flight or settling, each change pushes the next build back: edits at
        // 0, 100 and 200 ms send one build, at 350 ms.
        if (working_ > 0 || settle_) {
            if (working_ > 0) {
                endWorker(true);
                // The ended build never finished: were the user to come back to its state (an
                // undo within the settle), that state must be built again.
                lastSent_.reset();
            }
            cancel(settle_);
            settle_ = timers_.after(SETTLE_MS, [this] { settled(); });
        } else {
            // Idle and not settling: the change goes out at once.
            pump();
        }
    }
    notify();
}

void BuildRunner::settled() {
    // Cleared before pump, because setState treats a set settle_ as a build still to come.
    settle_.reset();
    pump();
    notify();
}

void BuildRunner::stop() {
    // Only a worker build can be stopped; a pending build in place runs when its timer fires.
    if (working_ <= 0) return;
    // lastSent_ still holds this state, so pump won't send it again until a different state
    // arrives.
    BlockoutRef stoppedState = target_;
    endWorker(true);
    stopped_ = Stopped{std::move(stoppedState), StopWhy::Asked};
    notify();
}

void BuildRunner::keep(const BlockoutRef& b, SegmentsRef segs) { kept_.keep(b, std::move(segs)); }

void BuildRunner::setGameValues(const GameValues& values) {
    if (values == values_) return;
    values_ = values;
    // The file built with the old numbers is no longer the present one; the segments still are.
    if (built_ && built_->bytes) {
        // The result is shared as const, so a copy without bytes replaces it.
        BuildResult kept = *built_;
        kept.bytes = nullptr;
        built_ = std::make_shared<const BuildResult>(std::move(kept));
    }
    // Keeping the segments lets the rebuild of the same state skip the segment step.
    if (built_ && built_->segs && built_->b) keep(built_->b, built_->segs);
    if (working_ > 0) endWorker(true);
    // The state hasn't changed, so lastSent_ is forgotten to make pump send it again with the new
    // numbers.
    lastSent_.reset();
    pump();
    notify();
}

bool BuildRunner::busy() const {
    if (!latest_) return false;
    if (built_ && built_->b == latest_) return false;
    if (givenUp_ == latest_) return false;
    return !(stopped_ && stopped_->b == latest_);
}

std::optional<Stopped> BuildRunner::stopped() const {
    if (stopped_ && latest_ && stopped_->b == latest_) return stopped_;
    return std::nullopt;
}

BytesRef BuildRunner::presentBytes() const {
    return built_ && latest_ && built_->b == latest_ ? built_->bytes : nullptr;
}

BuildProblems BuildRunner::shownProblems() const {
    if (auto s = stopped()) return {BuildProblem{stoppedText(s->why), false, std::nullopt}};
    if (!built_) return {};
    // A build that failed before its problems were found says why; the level file's refusals
    // are among the problems already.
    if (built_->error && built_->segs->empty() && built_->issues.empty())
        return {BuildProblem{failedText(*built_->error), false, std::nullopt}};
    BuildProblems shown = built_->issues;
    // Appended to a copy, so the stored result keeps only the build's own problems.
    if (auto note = gameDataNote(*built_->b, values_)) shown.push_back({std::move(*note), true, std::nullopt});
    return shown;
}

void BuildRunner::pump() {
    // Nothing starts when ended, while a build is in flight or pending, with no state, or when the
    // newest state was the last sent.
    if (!alive_ || working_ != 0 || !latest_ || latest_ == lastSent_) return;
    BlockoutRef b = latest_;
    lastSent_ = b;
    // A new build leaves no stop or give-up mark from an earlier one.
    stopped_.reset();
    givenUp_.reset();
    // makeWorker may find no worker and switch to building in place, which the next test picks up.
    if (!worker_ && !inPlace_) makeWorker();
    if (inPlace_) {
        working_ = -1;
        // Deferred through a zero timer so the build runs from the event loop, not inside setState
        // or a handler; b fixes the state chosen now.
        here_ = timers_.after(0, [this, b] { buildHere(b); });
        return;
    }
    // Ids start at 1, so a positive working_ always names a request.
    const std::int64_t id = ++next_;
    working_ = id;
    target_ = b;
    worker_->send(BuildRequest{static_cast<std::uint32_t>(id), b, kept_.find(b), values_});
    // The id lets onWatchdog ignore a timer that outlives its request.
    watchdog_ = timers_.after(WATCHDOG_MS, [this, id] { onWatchdog(id); });
}

void BuildRunner::makeWorker() {
    // Each event carries the generation it was made with; handlers drop it once generation_ has
    // moved on.
    const std::uint64_t generation = ++generation_;
    workerReady_ = false;
    WorkerEvents events;
    events.ready = [this, generation] { onReady(generation); };
    events.reply = [this, generation](BuildReply r) { onReply(generation, std::move(r)); };
    events.failed = [this, generation](const std::string& m) { onFailed(generation, m); };
    worker_ = makeWorker_ ? makeWorker_(std::move(events)) : nullptr;
    // A missing factory or a null worker means building in place for good; nothing clears
    // inPlace_.
    if (!worker_) inPlace_ = true;
}

void BuildRunner::endWorker(bool restart) {
    cancel(watchdog_);
    // Events the killed worker already queued now carry an old generation and are dropped.
    ++generation_;
    worker_.reset();  // kills it
    if (working_ > 0) working_ = 0;
    // A fresh worker starts now, so that it is ready by the time the next build goes out.
    if (restart && alive_ && !inPlace_) makeWorker();
}

void BuildRunner::buildHere(const BlockoutRef& b) {
    here_.reset();
    working_ = 0;
    // The whole result comes at once, so both listener calls follow.
    built_ = std::make_shared<const BuildResult>(buildInPlace(inPlaceSteps_, b, kept_.find(b), values_));
    emitSegments();
    emitFile();
    pump();
    notify();
}

void BuildRunner::onReady(std::uint64_t generation) {
    if (generation == generation_) workerReady_ = true;
}

void BuildRunner::onReply(std::uint64_t generation, BuildReply reply) {
    // Drops events of other workers, replies when nothing is in flight, and replies to older
    // requests.
    if (generation != generation_ || working_ <= 0 || reply.id != working_ || !target_) return;
    if (reply.part == ReplyPart::Segments) {
        if (!reply.segs) reply.segs = std::make_shared<Segments>();
        // Links the reply's room copies to target_'s equal rooms, so the editor can compare rooms
        // by identity.
        relink(*reply.segs, *target_);
        built_ = std::make_shared<const BuildResult>(BuildResult{
            target_, std::move(reply.segs), std::move(reply.issues), nullptr, std::nullopt});
        emitSegments();
        notify();
        return;
    }
    cancel(watchdog_);
    working_ = 0;
    BuildResult result;
    // A segments reply for this state came first: the file part is added to it. Otherwise the
    // first part failed and the worker sent only the error, which leaves empty segments and no
    // problems, so shownProblems shows failedText.
    if (built_ && built_->b == target_) {
        result = *built_;
    } else {
        result.b = target_;
        result.segs = std::make_shared<const Segments>();
    }
    result.bytes = std::move(reply.bytes);
    result.error = std::move(reply.error);
    built_ = std::make_shared<const BuildResult>(std::move(result));
    emitFile();
    pump();
    notify();
}

void BuildRunner::onFailed(std::uint64_t generation, const std::string& message) {
    if (generation != generation_) return;
    // No hello arrived: the worker never started.
    if (!workerReady_) {
        // It couldn't start at all: build here from now on, the state it was given included. A
        // fresh worker that fails while idle had none: a state stopped for taking too long must
        // not be built on the editor's thread.
        if (working_ > 0) lastSent_.reset();
        endWorker(false);
        inPlace_ = true;
        pump();
        notify();
        return;
    }
    // It broke down. Its state isn't built here (it may well break this thread too); a fresh
    // worker builds it once more, since a breakdown is seldom the level's own doing. A second
    // one on the same state is told to the user, never listed as a problem of the level.
    const bool inFlight = working_ > 0;
    BlockoutRef state = target_;
    // No fresh worker here; pump makes one if it sends.
    endWorker(false);
    if (inFlight && state) {
        // First breakdown on this state: forgetting lastSent_ lets pump send it to a fresh worker.
        // The second sets givenUp_, which ends busy(), and leaves lastSent_ so it isn't sent
        // again.
        if (retried_ != state) {
            retried_ = state;
            if (lastSent_ == state) lastSent_.reset();
        } else {
            givenUp_ = state;
            if (listener_.brokeDown) listener_.brokeDown(brokeDownText(message));
        }
    }
    pump();
    notify();
}

void BuildRunner::onWatchdog(std::int64_t id) {
    watchdog_.reset();
    // The request it watched already finished or ended.
    if (working_ != id) return;
    BlockoutRef stoppedState = target_;
    // A fresh worker starts for the next change; lastSent_ keeps the stopped state from being sent
    // again.
    endWorker(true);
    stopped_ = Stopped{std::move(stoppedState), StopWhy::Time};
    notify();
}

void BuildRunner::cancel(std::optional<Clock::TimerId>& timer) {
    if (timer) timers_.cancel(*timer);
    timer.reset();
}

void BuildRunner::notify() {
    if (busy()) {
        // Set only when busy() becomes true, so repeated notifications keep the first time.
        if (!busySince_) busySince_ = timers_.steady();
    } else {
        busySince_.reset();
    }
    if (listener_.changed) listener_.changed();
}

void BuildRunner::emitSegments() {
    if (listener_.segments && built_) listener_.segments(*built_);
}

void BuildRunner::emitFile() {
    if (listener_.file && built_) listener_.file(*built_);
}

std::optional<std::string> gameDataNote(const Blockout& b, const GameValues& values) {
    // Real game values: nothing to say.
    if (values.fromGameData) return std::nullopt;
    const bool doors = std::any_of(b.rooms.begin(), b.rooms.end(), [](const RoomRef& r) { return doored(*r); });
    const bool powerups = std::any_of(b.things.begin(), b.things.end(),
                                      [](const Thing& t) { return t.kind == ThingKind::Powerup; });
    if (!doors && !powerups) return std::nullopt;
    // Doors only gives "Doors take their look from the game's data: without the game folder, doors
    // show the wall around them until they open in the game. …".
    const char* what = doors && powerups ? "Doors and powerups take" : doors ? "Doors take" : "Powerups take";
    const char* without = doors && powerups
                              ? "doors show the wall around them until they open and every powerup shows the same picture"
                          : doors ? "doors show the wall around them until they open"
                                  : "every powerup shows the same picture";
    return std::string(what) + " their look from the game's data: without the game folder, " + without +
           " in the game. Choose the game's folder under Game… in the product menu.";
}

std::string failedText(std::string_view error) {
    return "The level couldn't be worked out: " + std::string(error);
}

std::string brokeDownText(std::string_view message) {
    return std::string(message) +
           " It broke down again after a restart, so this state of the level isn't worked out; "
           "change anything to try again.";
}

std::string stoppedText(StopWhy why) {
    if (why == StopWhy::Time)
        return "Calculating geometry was stopped: it took over " + std::to_string(WATCHDOG_MS / 1000) +
               " seconds. The view shows the level as it was before; undo the last change, or make "
               "it simpler (fewer or smaller turned solids, or less close to walls).";
    return "Calculating geometry was stopped. The view shows the level as it was before; change "
           "anything to try again.";
}

std::string_view buildStatusSuffix(bool calculatingShown, bool stopped) {
    // Calculating wins over stopped when both hold.
    if (calculatingShown) return " (calculating…)";
    if (stopped) return " (stopped)";
    return {};
}

}  // namespace cubrik
