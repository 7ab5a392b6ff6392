// The runner with real worker processes on Qt's event loop.
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "cubrik/app/runner/QtBuildRunner.h"

namespace cubrik {
namespace {

// A 40-unit cube at x, named and keyed by name; tests pick names the test worker reacts to, such
// as slow, crash or hog.
RoomRef box(const std::string& name, int x) {
    Room r;
    r.id = name;
    r.name = name;
    r.x = x;
    r.w = r.h = r.d = 40;
    return std::make_shared<const Room>(std::move(r));
}

// Rooms side by side along x: (x += 40) - 40 yields the old x, so {"a","b"} gives rooms at 0 and
// 40.
BlockoutRef level(std::vector<std::string> names) {
    auto b = std::make_shared<Blockout>();
    int x = 0;
    for (const auto& n : names) b->rooms.push_back(box(n, (x += 40) - 40));
    return b;
}

// Runs Qt's events until done() or ms pass.
bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents returns once pending events are handled, and the short sleep keeps the
        // loop from spinning.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// True once the process has ended: gone, or a zombie waiting to be reaped.
bool ended(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No readable stat line means the process is gone.
    if (!std::getline(stat, line)) return true;
    // The command name sits in parentheses and may itself hold ')' or spaces, so the last ')' is
    // taken; the state letter is two characters after it, past the space.
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

class ProcessWorkers : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_app_runner";
        static char* argv[] = {name, nullptr};
        // argc and argv are static because Qt needs them valid for the application's whole
        // lifetime; one application serves the whole suite and is made only if none exists.
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    // Workers of program, remembering the last one started.
    WorkerFactory workers(const QString& program, QStringList arguments = {}) {
        auto inner = processWorkers(program, arguments);
        return [this, inner](WorkerEvents events) {
            auto w = inner(std::move(events));
            // last_ becomes null if the factory returned a worker of another type.
            last_ = dynamic_cast<ProcessWorker*>(w.get());
            return w;
        };
    }

    // Waits until the last worker reports a process id above 0; returns 0 if none does within the
    // wait.
    qint64 lastPid() {
        qint64 pid = 0;
        waitFor([&] { return last_ && (pid = last_->processId()) > 0; });
        return pid;
    }

    bool builtFor(BuildRunner& r, const BlockoutRef& b) {
        // The build counts as done only when the result is for b, the runner is idle, and bytes or
        // an error is present.
        return waitFor([&] { return r.built() && r.built()->b == b && !r.busy() && (r.built()->bytes || r.built()->error); });
    }

    ProcessWorker* last_ = nullptr;
};

TEST_F(ProcessWorkers, BuildStopAtOnceAndTheNextBuildServed) {
    QtBuildRunner qt(workers(TEST_WORKER));
    BuildRunner& runner = qt.runner();
    runner.start();
    auto first = level({"a", "b"});
    runner.setState(first);
    ASSERT_TRUE(builtFor(runner, first));
    EXPECT_EQ(runner.built()->segs->size(), 2u);
    // The segments point back at the level's own room objects, not copies.
    EXPECT_EQ(runner.built()->segs->at(0).room, first->rooms[0]);  // relinked
    ASSERT_TRUE(runner.built()->bytes);
    EXPECT_EQ(runner.shownProblems().at(0).text, "2 segments.");

    auto slow = level({"a", "slow"});
    runner.setState(slow);
    const qint64 pid = lastPid();
    // A predicate that never holds makes this a plain 100 ms pump of events.
    waitFor([] { return false; }, 100);  // it is sleeping in the segment step now
    EXPECT_TRUE(runner.busy());
    QElapsedTimer clock;
    clock.start();
    runner.stop();
    while (!ended(pid) && clock.elapsed() < 50) std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_TRUE(ended(pid)) << "still running " << clock.elapsed() << " ms after Stop";
    ASSERT_TRUE(runner.stopped());
    EXPECT_EQ(runner.stopped()->why, StopWhy::Asked);
    // The result from before the stopped build stays shown.
    EXPECT_EQ(runner.built()->b, first);  // the view keeps the last result

    auto next = level({"a", "b", "c"});
    runner.setState(next);
    ASSERT_TRUE(builtFor(runner, next));
    EXPECT_EQ(runner.built()->segs->size(), 3u);
    EXPECT_TRUE(runner.built()->bytes);
    // inPlace false means the build ran in a worker process.
    EXPECT_FALSE(runner.inPlace());
}

TEST_F(ProcessWorkers, WorkerBreakingDownTwiceIsToldOnceAndAFreshOneServesTheNextState) {
    QtBuildRunner qt(workers(TEST_WORKER));
    BuildRunner& runner = qt.runner();
    std::vector<std::string> told;
    // Only brokeDown is set; it records each report.
    runner.setListener({.segments = {}, .file = {}, .changed = {},
                        .brokeDown = [&](const std::string& said) { told.push_back(said); }});
    runner.start();
    struct Case {
        const char* box;
        const char* failure;
    };
    const Case cases[] = {
        {"crash", "The builder stopped unexpectedly."},
        {"garbage", "The builder's message is broken: another version."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        told.clear();
        // A second, numbered room makes each level distinct.
        auto broken = level({c.box, std::to_string(++n)});
        runner.setState(broken);
        ASSERT_TRUE(waitFor([&] { return !told.empty() && !runner.busy(); }));
        // A further 200 ms shows no repeated report and no rebuild of the broken level.
        waitFor([] { return false; }, 200);  // nothing more is said, nothing more is built
        // Exactly one report for the level, in the wording brokeDownText gives.
        EXPECT_EQ(told, std::vector<std::string>{brokeDownText(c.failure)});
        for (const BuildProblem& p : runner.shownProblems())  // the last level's, if any
            EXPECT_EQ(p.text.find(c.failure), std::string::npos) << p.text;
        // The broken level never becomes the shown result.
        EXPECT_FALSE(runner.built() && runner.built()->b == broken);
        EXPECT_FALSE(runner.inPlace());
        // A fresh worker must build the next level.
        auto fine = level({"fine", std::to_string(++n)});
        runner.setState(fine);
        ASSERT_TRUE(builtFor(runner, fine));
        EXPECT_TRUE(runner.built()->bytes);
    }
}

// A hello and a broken frame read in one chunk: the worker did start, so this is a breakdown
// told to the user, not a reason to build on the editor's thread from now on.
TEST_F(ProcessWorkers, AHelloReadWithTheBreakageStillCounts) {
    QtBuildRunner qt(workers(TEST_WORKER, {"--hello-then-garbage"}));
    BuildRunner& runner = qt.runner();
    std::vector<std::string> told;
    runner.setListener({.segments = {}, .file = {}, .changed = {},
                        .brokeDown = [&](const std::string& said) { told.push_back(said); }});
    runner.start();
    auto b = level({"a"});
    runner.setState(b);
    // The hello and the broken frame come in one read, yet the worker counts as started.
    ASSERT_TRUE(waitFor([&] { return !told.empty() && !runner.busy(); }));
    EXPECT_EQ(told, std::vector<std::string>{
                        brokeDownText("The builder's message is broken: another version.")});
    EXPECT_FALSE(runner.inPlace());
    // Nothing was built at all.
    EXPECT_FALSE(runner.built());
}

TEST_F(ProcessWorkers, KilledWorkerIsReplacedAndTheLevelBuiltWithoutAnEdit) {
    QtBuildRunner qt(workers(TEST_WORKER));
    BuildRunner& runner = qt.runner();
    int told = 0;
    runner.setListener({.segments = {}, .file = {}, .changed = {},
                        .brokeDown = [&](const std::string&) { ++told; }});
    runner.start();
    auto b = level({"pause", "a"});
    runner.setState(b);
    const qint64 pid = lastPid();
    waitFor([] { return false; }, 100);  // in the segment step now
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(builtFor(runner, b));
    ASSERT_TRUE(runner.built()->bytes);
    EXPECT_EQ(runner.built()->segs->size(), 2u);
    EXPECT_EQ(runner.shownProblems().at(0).text, "2 segments.");
    // A new process, and told stays 0: a killed worker is not reported as a breakdown.
    EXPECT_NE(lastPid(), pid);
    EXPECT_EQ(told, 0);
}

TEST_F(ProcessWorkers, BuildNeedingTooMuchMemoryIsTheLevelsProblem) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the worker has no memory limit there";
#endif
    QtBuildRunner qt(workers(TEST_WORKER));
    BuildRunner& runner = qt.runner();
    runner.start();
    auto b = level({"hog"});
    runner.setState(b);
    ASSERT_TRUE(builtFor(runner, b));
    // Running out of the builder's memory is shown as a problem of the level, not as a breakdown.
    EXPECT_EQ(runner.shownProblems().at(0).text,
              "The level couldn't be worked out: It needs more memory than the builder may use.");
}

TEST_F(ProcessWorkers, NoWorkerAtAllBuildsInPlace) {
    // A program that does not exist and one that exits at once without a hello both lead to
    // building in place.
    for (const char* program : {"/nonexistent/worker", "/bin/true"}) {
        SCOPED_TRACE(program);
        QtBuildRunner qt(workers(program));
        BuildRunner& runner = qt.runner();
        runner.start();
        auto b = level({"a"});
        runner.setState(b);
        ASSERT_TRUE(builtFor(runner, b));
        EXPECT_TRUE(runner.inPlace());
        EXPECT_TRUE(runner.built()->bytes);
    }
}

TEST_F(ProcessWorkers, TheDesktopProgramServesAsWorker) {
    // The desktop program, started with --build-worker, must serve builds like the test worker.
    QtBuildRunner qt(workers(CUBRIK_PROGRAM, {"--build-worker"}));
    BuildRunner& runner = qt.runner();
    runner.start();
    auto b = level({"a", "b"});
    runner.setState(b);
    ASSERT_TRUE(builtFor(runner, b));
    EXPECT_FALSE(runner.inPlace());
    EXPECT_TRUE(runner.built()->bytes);
}

}  // namespace
}  // namespace cubrik
