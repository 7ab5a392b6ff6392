/*
 * Drives a BuildRunner on a fake clock and fake workers through one-line scripts, then compares a
 * log of workers made and killed, requests sent and in-place builds with the expected text. Script
 * owns the clock, the workers and the runner. Its run turns each step into a call on the runner, a
 * timer advance or a worker event, and ends with a summary of what the runner shows. The
 * scheduling cases cover the settle after a change, the watchdog, retries after breakdowns,
 * building in place and reading game data. The other tests check relinked rooms, kept segments,
 * shown sentences, the listener, the end and the game-data note.
 */
#include <gtest/gtest.h>

#include "FakeBuild.h"
#include "cubrik/runner/BuildRunner.h"

namespace cubrik {
namespace {

// These are the values the values step hands over, and gameDataNote gives no note for them.
GameValues fromGameData() {
    GameValues v;
    v.fromGameData = true;
    return v;
}

// A 20-unit cube whose id and name are both id. x lets the rooms of different states sit apart.
RoomRef roomNamed(const std::string& id, int x = 0) {
    Room r;
    r.id = id;
    r.name = id;
    r.x = x;
    r.w = r.h = r.d = 20;
    return std::make_shared<const Room>(std::move(r));
}

// A runner on fake timers and workers, driven by a small script:
//   give S       the present state becomes S (the same S is the same state: an undo)
//   wait N       N ms pass
//   segments     the worker's first reply to its last request (one segment, one problem)
//   file         its last reply, with bytes;  file-error: with an error instead
//   first-error  a last reply at once, the first part having failed
//   old          a first reply with the number of an earlier request
//   late         a first reply from the worker before this one (ended)
//   stop         the user's Stop
//   crash        the worker breaks down;  dead: the worker fails before it has started
//   refuse       no worker can be started from now on
//   values       the game's data is read: the level file takes its numbers
// The log lists, by time, workers made and killed, requests sent, builds in place, what the
// user is told of breakdowns, and at the end what the runner shows.
class Script {
public:
    // The in-place steps build without a worker. segments logs "here" and the state name and gives
    // one box for the state's first room, problems gives none, and the file is the single byte 7.
    // That is why in-place summaries read issues 0 bytes.
    Script() {
        workers.nameOf = [this](const BlockoutRef& b) { return nameOf(b); };
        BuildSteps here;
        here.segments = [this](const BlockoutRef& b) {
            workers.log("here " + nameOf(b));
            return std::make_shared<const Segments>(Segments{segmentOf(b->rooms[0])});
        };
        here.problems = [](const BlockoutRef&, const Segments&) { return BuildProblems{}; };
        here.file = [](const BlockoutRef&, const Segments&, const GameValues&) -> Result<Bytes> { return Bytes{7}; };
        runner = std::make_unique<BuildRunner>(timers, workers.factory(), here);
        // Only brokeDown is heard here. The usual given-up sentence is logged as told and any
        // other with its text, so a changed sentence shows in the log.
        runner->setListener({.segments = {}, .file = {}, .changed = {}, .brokeDown = [this](const std::string& said) {
            workers.log(said == brokeDownText("The builder stopped unexpectedly.") ? "told" : "told: " + said);
        }});
        // start makes no worker. In ChangeWhenIdleBuildsAtOnce the first worker is logged at 5,
        // when a is given.
        runner->start();
    }

    // Steps are split at ';' and read as a verb and one argument; >> drops leading spaces. The log
    // is never cleared between calls, so a second run adds to the first, summary included.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::string op;
        while (std::getline(in, op, ';')) {
            std::istringstream words(op);
            std::string verb, arg;
            words >> verb >> arg;
            if (verb == "give") runner->setState(state(arg));
            else if (verb == "wait") timers.advance(std::stoi(arg));
            else if (verb == "stop") runner->stop();
            else if (verb == "refuse") workers.refuse = true;
            else if (verb == "values") runner->setGameValues(fromGameData());
            else if (verb == "dead") workers.current().events.failed("The builder couldn't be started.");
            else deliver(verb);
        }
        workers.out << "= " << summary();
        return workers.out.str();
    }

    // The same name always gives the same blockout pointer, which is how giving a again acts as an
    // undo. A new state's room sits at x = 20 times the number of states made so far: a at 0, b at
    // 20.
    BlockoutRef state(const std::string& name) {
        auto it = states_.find(name);
        if (it != states_.end()) return it->second;
        auto b = std::make_shared<Blockout>();
        b->rooms = {roomNamed(name, static_cast<int>(states_.size()) * 20)};
        states_.emplace(name, b);
        return b;
    }

    // Finds the name by pointer. A blockout not made by state gives "?".
    std::string nameOf(const BlockoutRef& b) const {
        for (const auto& [name, s] : states_)
            if (s == b) return name;
        return "?";
    }

    static SegmentBox segmentOf(const RoomRef& room) {
        SegmentBox s;
        s.room = room;
        s.hi = V3{20, 20, 20};
        return s;
    }

    test::FakeClock timers;
    test::FakeWorkers workers{timers};
    std::unique_ptr<BuildRunner> runner;

private:
    // Replies to the last request of the current worker, or of the worker before it for late. Each
    // worker is told it is ready once, before its first reply or failure.
    void deliver(const std::string& verb) {
        // late needs at least two workers, because at throws when there is only one.
        auto& w = verb == "late" ? *workers.workers.at(workers.workers.size() - 2) : workers.current();
        if (!w.ready) {
            w.ready = true;
            w.events.ready();
        }
        // A crash is a failure with no reply.
        if (verb == "crash") return w.events.failed("The builder stopped unexpectedly.");
        // Inside a void member ASSERT_FALSE only ends this step, and the script goes on.
        ASSERT_FALSE(w.requests.empty()) << verb;
        const BuildRequest& r = w.requests.back();
        BuildReply reply;
        // old carries the id one below the last request, as if it answered an earlier one.
        reply.id = verb == "old" ? r.id - 1 : r.id;
        if (verb == "segments" || verb == "old" || verb == "late") {
            // The worker's copy of the room, as it comes over the pipe.
            auto copy = std::make_shared<const Room>(*r.b->rooms[0]);
            reply.segs = std::make_shared<Segments>(Segments{segmentOf(copy)});
            // One problem on the copy's room; its text A note. is what shownProblems shows later.
            reply.issues = {BuildProblem{"A note.", true, copy->id}};
        } else {
            // A file part carries an empty list of segments, with the bytes or the error.
            reply.part = ReplyPart::File;
            reply.segs = std::make_shared<Segments>();
            if (verb == "file") reply.bytes = std::make_shared<const Bytes>(Bytes{1, 2, 3});
            else if (verb == "file-error") reply.error = "Add a box first.";
            else if (verb == "first-error") reply.error = "The builder failed: boom.";
            else FAIL() << "unknown step " << verb;
        }
        w.events.reply(std::move(reply));
    }

    // Reports the built result's state, segment and problem counts, bytes and error. It then adds
    // whether a build is running, the stop record with its reason, and whether building happens in
    // place.
    std::string summary() const {
        std::ostringstream s;
        if (const auto& b = runner->built()) {
            s << "built " << nameOf(b->b) << " segs " << b->segs->size() << " issues "
              << b->issues.size() << (b->bytes ? " bytes" : "");
            if (b->error) s << " error '" << *b->error << "'";
        } else {
            s << "nothing built";
        }
        s << (runner->busy() ? ", busy" : ", idle");
        if (auto st = runner->stopped())
            s << ", stopped " << nameOf(st->b) << (st->why == StopWhy::Time ? " time" : " asked");
        if (runner->inPlace()) s << ", in place";
        return s.str();
    }

    // Maps each name to its blockout; nameOf searches the map by pointer.
    std::map<std::string, BlockoutRef> states_;
};

struct Case {
    const char* name;
    const char* script;
    const char* log;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Scheduling : public testing::TestWithParam<Case> {};

TEST_P(Scheduling, FollowsTheScript) {
    Script s;
    EXPECT_EQ(s.run(GetParam().script), GetParam().log);
}

// Each log line is the fake time in ms followed by an event, and request numbers keep counting
// across workers. A change while building kills the worker and starts a fresh one at once, but the
// send waits 150 ms after the last change: d, given at 110, is sent at 260. A build still running
// at 20000 ms is stopped by the watchdog. After a breakdown the state is sent once more; a second
// breakdown is told and not retried.
const Case CASES[] = {
    {"ChangeWhenIdleBuildsAtOnce",
     "wait 5; give a; segments; wait 30; file",
     "5 worker 1\n5 send 1 a\n"
     "= built a segs 1 issues 1 bytes, idle"},
    {"ThreeChangesWhileBuildingEndItAndBuildOnce150msAfterTheLast",
     "give a; wait 10; give b; wait 50; give c; wait 50; give d; wait 149; wait 1",
     "0 worker 1\n0 send 1 a\n10 kill 1\n10 worker 2\n260 send 2 d\n"
     "= nothing built, busy"},
    {"ChangeDuringTheSettleRestartsIt",
     "give a; give b; wait 100; give c; wait 100; give d; wait 150",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n350 send 2 d\n"
     "= nothing built, busy"},
    {"QuickUndoBuildsTheEndedStateAgain",
     "give a; wait 10; give b; wait 50; give a; wait 150; segments; file",
     "0 worker 1\n0 send 1 a\n10 kill 1\n10 worker 2\n210 send 2 a\n"
     "= built a segs 1 issues 1 bytes, idle"},
    {"WatchdogStopsTheBuildAndTheSameStateIsNotBuiltAgain",
     "give a; wait 19999; wait 1; give a; wait 1000",
     "0 worker 1\n0 send 1 a\n20000 kill 1\n20000 worker 2\n"
     "= nothing built, idle, stopped a time"},
    {"AfterTheWatchdogAChangeBuildsTheNewState",
     "give a; wait 20000; give b; segments; file",
     "0 worker 1\n0 send 1 a\n20000 kill 1\n20000 worker 2\n20000 send 2 b\n"
     "= built b segs 1 issues 1 bytes, idle"},
    {"StopKeepsTheLastResultAndSetsTheRecord",
     "give a; segments; file; give b; wait 300; stop; wait 1000; give b",
     "0 worker 1\n0 send 1 a\n0 send 2 b\n300 kill 1\n300 worker 2\n"
     "= built a segs 1 issues 1 bytes, idle, stopped b asked"},
    {"StopWhenIdleDoesNothing",
     "give a; segments; file; stop",
     "0 worker 1\n0 send 1 a\n= built a segs 1 issues 1 bytes, idle"},
    {"ReplyOfAnEndedRequestChangesNothing",
     "give a; give b; wait 150; late; old; wait 10",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n150 send 2 b\n"
     "= nothing built, busy"},
    {"FailingFileStepKeepsSegmentsAndProblems",
     "give a; segments; file-error",
     "0 worker 1\n0 send 1 a\n"
     "= built a segs 1 issues 1 error 'Add a box first.', idle"},
    {"FailingFirstPartGivesNoSegments",
     "give a; first-error",
     "0 worker 1\n0 send 1 a\n"
     "= built a segs 0 issues 0 error 'The builder failed: boom.', idle"},
    {"FileReplyWithoutItsFirstReply",
     "give a; segments; give b; wait 150; file",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n150 send 2 b\n"
     "= built b segs 0 issues 0 bytes, idle"},
    {"WorkerBreakingDownIsReplacedAndTheStateBuiltAgainWithoutAChange",
     "give a; wait 5; crash; segments; file",
     "0 worker 1\n0 send 1 a\n5 kill 1\n5 worker 2\n5 send 2 a\n"
     "= built a segs 1 issues 1 bytes, idle"},
    {"BreakingDownAgainOnTheSameStateIsToldOnceAndNotRetried",
     "give a; crash; crash; wait 20000; give a",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n0 send 2 a\n0 kill 2\n0 told\n"
     "= nothing built, idle"},
    {"AfterGivingUpAChangeBuildsTheNewStateInAFreshWorker",
     "give a; crash; crash; give b; segments; file",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n0 send 2 a\n0 kill 2\n0 told\n"
     "0 worker 3\n0 send 3 b\n= built b segs 1 issues 1 bytes, idle"},
    {"EachStateIsRetriedOnce",
     "give a; crash; segments; file; give b; crash; segments; file",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n0 send 2 a\n0 send 3 b\n0 kill 2\n"
     "0 worker 3\n0 send 4 b\n= built b segs 1 issues 1 bytes, idle"},
    {"GoingBackToAGivenUpStateBuildsItOnceMore",
     "give a; crash; crash; give b; segments; file; give a; crash",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n0 send 2 a\n0 kill 2\n0 told\n"
     "0 worker 3\n0 send 3 b\n0 send 4 a\n0 kill 3\n0 told\n= built b segs 1 issues 1 bytes, idle"},
    {"BreakdownAfterTheSegmentsKeepsThemAndIsNoProblem",
     "give a; segments; crash; segments; crash",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n0 send 2 a\n0 kill 2\n0 told\n"
     "= built a segs 1 issues 1, idle"},
    {"WorkerBreakingDownWhileIdleIsReplacedForTheNextState",
     "give a; segments; file; crash; wait 10; give b",
     "0 worker 1\n0 send 1 a\n0 kill 1\n10 worker 2\n10 send 2 b\n= built a segs 1 issues 1 bytes, busy"},
    {"WorkerThatCannotStartTurnsToBuildingInPlace",
     "give a; dead; wait 0; give b; wait 0; stop",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 here a\n0 here b\n"
     "= built b segs 1 issues 0 bytes, idle, in place"},
    {"FreshWorkerFailingAfterTheWatchdogDoesNotBuildTheStoppedStateHere",
     "give a; wait 20000; dead; wait 10; give b; wait 0",
     "0 worker 1\n0 send 1 a\n20000 kill 1\n20000 worker 2\n20000 kill 2\n20010 here b\n"
     "= built b segs 1 issues 0 bytes, idle, in place"},
    {"NoWorkerAtAllBuildsInPlaceOnTheNextTurn",
     "refuse; give a; wait 0; give a",
     "0 here a\n= built a segs 1 issues 0 bytes, idle, in place"},
    {"GameDataReadAfterABuildBuildsItsFileAgainOnTheSameSegments",
     "give a; segments; file; values; segments; file; values",
     "0 worker 1\n0 send 1 a\n0 send 2 a kept data\n= built a segs 1 issues 1 bytes, idle"},
    {"GameDataReadMidBuildEndsItAndSendsTheStateAgain",
     "give a; values; segments",
     "0 worker 1\n0 send 1 a\n0 kill 1\n0 worker 2\n0 send 2 a data\n= built a segs 1 issues 1, idle"},
    {"ChangeWhileAPlaceBuildIsPendingBuildsTheNewestNext",
     "refuse; give a; give b; give c; wait 0",
     "0 here a\n0 here c\n= built c segs 1 issues 0 bytes, idle, in place"},
};

// The case name becomes the test name, so each must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(BuildRunner, Scheduling, testing::ValuesIn(CASES),
                         [](const auto& info) { return info.param.name; });

// The first part's rooms come back as copies. When a copy equals the state's room with its id, the
// result holds the state's own room pointer.
TEST(BuildRunner, RelinksReturnedRoomsToTheTargetsOwn) {
    Script s;
    s.run("give a; segments");
    const BuildResultRef& built = s.runner->built();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->segs->at(0).room, s.state("a")->rooms[0]);
    // A copy that differs from the state's room of its id stays a copy.
    Script t;
    t.runner->setState(t.state("a"));
    // Takes the request directly and sends ready and the reply by hand, with the room made 40
    // wide.
    auto& request = t.workers.current().requests.back();
    Room changed = *request.b->rooms[0];
    changed.w = 40;
    BuildReply reply;
    reply.id = request.id;
    reply.segs = std::make_shared<Segments>(
        Segments{Script::segmentOf(std::make_shared<const Room>(changed))});
    t.workers.current().events.ready();
    t.workers.current().events.reply(reply);
    EXPECT_NE(t.runner->built()->segs->at(0).room, t.state("a")->rooms[0]);
    EXPECT_EQ(t.runner->built()->segs->at(0).room->w, 40);
}

// Segments kept for a state go out with its request as kept. The runner holds a kept entry only
// while its blockout lives: once b is gone, the next keep drops the entry, and the segments die
// with it.
TEST(BuildRunner, SendsKeptSegmentsAndForgetsThemWithTheirState) {
    Script s;
    auto segs = std::make_shared<const Segments>(Segments{Script::segmentOf(s.state("a")->rooms[0])});
    s.runner->keep(s.state("a"), segs);
    s.run("give a; segments; file");
    EXPECT_EQ(s.workers.current().requests.back().kept, segs);

    test::FakeClock timers;
    test::FakeWorkers workers(timers);
    workers.nameOf = [](const BlockoutRef&) { return "x"; };
    // No in-place steps and no start; keep works without them.
    BuildRunner runner(timers, workers.factory());
    std::weak_ptr<const Segments> watch;
    {
        auto b = std::make_shared<const Blockout>();
        auto kept = std::make_shared<const Segments>();
        watch = kept;
        runner.keep(b, kept);
    }
    runner.keep(std::make_shared<const Blockout>(), nullptr);  // any later use drops the dead entry
    EXPECT_TRUE(watch.expired());
}

// The watchdog and Stop sentences differ. A breakdown shows no problem, either while it is retried
// and busy or once it is given up and idle.
TEST(BuildRunner, ShowsTheStopAndFailureSentences) {
    Script s;
    s.run("give a; wait 20000");
    ASSERT_EQ(s.runner->shownProblems().size(), 1u);
    EXPECT_EQ(s.runner->shownProblems()[0].text,
              "Calculating geometry was stopped: it took over 20 seconds. The view shows the level "
              "as it was before; undo the last change, or make it simpler (fewer or smaller turned "
              "solids, or less close to walls).");
    Script t;
    t.run("give a; stop");
    EXPECT_EQ(t.runner->shownProblems().at(0).text,
              "Calculating geometry was stopped. The view shows the level as it was before; change "
              "anything to try again.");
    // A breakdown is no problem of the level, whether it is being retried or given up.
    Script u;
    u.run("give a; crash");
    EXPECT_TRUE(u.runner->shownProblems().empty());
    EXPECT_TRUE(u.runner->busy());
    u.run("crash");
    EXPECT_TRUE(u.runner->shownProblems().empty());
    EXPECT_FALSE(u.runner->busy());
    // The listener gets the breakdown text with the given-up sentence appended.
    EXPECT_EQ(brokeDownText("The builder stopped unexpectedly."),
              "The builder stopped unexpectedly. It broke down again after a restart, so this state "
              "of the level isn't worked out; change anything to try again.");
    Script v;
    // When the file step fails, the shown problems are the first part's, not the error.
    v.run("give a; segments; file-error");
    EXPECT_EQ(v.runner->shownProblems().at(0).text, "A note.");  // the problems, not the error
    EXPECT_EQ(buildStatusSuffix(true, false), " (calculating…)");
    EXPECT_EQ(buildStatusSuffix(false, true), " (stopped)");
}

// The segments and file callbacks are called in that order. busySince is the time the build began,
// 40, and is empty once the runner is idle. presentBytes is empty while the present state has no
// bytes of its own.
TEST(BuildRunner, TellsTheListenerAndTimesBusy) {
    Script s;
    std::vector<std::string> heard;
    s.runner->setListener({
        [&](const BuildResult& r) { heard.push_back("segments " + s.nameOf(r.b)); },
        [&](const BuildResult& r) { heard.push_back(std::string("file ") + (r.bytes ? "bytes" : "none")); },
        nullptr,
        nullptr,
    });
    s.run("wait 40; give a; wait 250");
    EXPECT_EQ(s.runner->busySince(), 40);
    EXPECT_FALSE(s.runner->presentBytes());
    s.run("segments; file");
    EXPECT_EQ(heard, (std::vector<std::string>{"segments a", "file bytes"}));
    EXPECT_FALSE(s.runner->busySince());
    EXPECT_EQ(*s.runner->presentBytes(), (Bytes{1, 2, 3}));
    s.run("give b");
    EXPECT_FALSE(s.runner->presentBytes());  // the bytes are a's, not the present state's
}

// end kills the worker and cancels the pending settle timer. After it, a new state makes no
// worker.
TEST(BuildRunner, EndKillsTheWorkerAndCancelsTheSettle) {
    Script s;
    s.run("give a; give b");
    s.runner->end();
    EXPECT_TRUE(s.workers.current().killed);
    EXPECT_EQ(s.timers.pending(), 0u);
    s.runner->setState(s.state("c"));
    EXPECT_EQ(s.workers.workers.size(), 2u);  // nothing built after the end
}

TEST(BuildRunner, SaysWhatTheStandInsMissOnlyWhileTheyAreUsed) {
    auto level = [](bool door, bool powerup) {
        auto b = std::make_shared<Blockout>();
        Room r = *roomNamed("hall");
        b->rooms.push_back(std::make_shared<const Room>(r));
        r.id = "way";
        r.sides = door ? SideKind::Exit : SideKind::Grate;
        b->rooms.push_back(std::make_shared<const Room>(r));
        b->things.push_back({"r", ThingKind::Reactor, 0, {}, 0, ""});
        if (powerup) b->things.push_back({"p", ThingKind::Powerup, 2, {}, 0, ""});
        return b;
    };
    struct Row {
        bool door, powerup;
        const char* starts;  // "": no note
    };
    const Row rows[] = {
        {false, false, ""},
        {true, false, "Doors take their look"},
        {false, true, "Powerups take their look"},
        {true, true, "Doors and powerups take their look"},
    };
    for (const Row& row : rows) {
        auto b = level(row.door, row.powerup);
        auto note = gameDataNote(*b, STAND_IN_GAME_VALUES);
        if (*row.starts == 0) {
            EXPECT_FALSE(note) << *note;
            continue;
        }
        ASSERT_TRUE(note) << row.starts;
        // rfind from position 0 checks that the note starts with the row's words.
        EXPECT_EQ(note->rfind(row.starts, 0), 0u) << *note;
        EXPECT_NE(note->find("Game…"), std::string::npos) << *note;
        EXPECT_FALSE(gameDataNote(*b, fromGameData()));
    }

    // Shown after the level's own problems, as a note, until the game's data is read.
    Script s;
    // In a running Script the note follows the level's own problem as a note-flagged entry, and
    // goes away once the game's values are read.
    auto b = level(true, true);
    s.runner->setState(b);
    s.run("segments; file");
    BuildProblems shown = s.runner->shownProblems();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "A note.");
    EXPECT_TRUE(shown[1].note);
    EXPECT_EQ(shown[1].text, *gameDataNote(*b, STAND_IN_GAME_VALUES));
    s.run("values; segments; file");
    EXPECT_EQ(s.runner->shownProblems().size(), 1u);
}

}  // namespace
}  // namespace cubrik
