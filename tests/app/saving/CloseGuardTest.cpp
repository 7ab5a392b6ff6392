/*
 * Checks that closing, the host's before-close check and installing each wait for the session to
 * save first. World, from the fixture, supplies a fake host, editor, session and manual clock, so
 * all timing moves only through clock.advance and settle. requestClose runs its callback only
 * after a save that succeeded within the wait, and a second request closes anyway. checkedAction
 * reports the save's status to the host, or says it is still saving. beforeInstall runs its
 * callback only after a successful save.
 */
#include "cubrik/app/saving/CloseGuard.h"

#include "SessionFixture.h"

namespace cubrik::test {
namespace {

// One close attempt: how long and how the write behaves, how long the test waits, and whether the
// window should have closed and with which message.
struct CloseCase {
    const char* what;
    int writeMs;
    const char* failure;  // of the write, or null
    int waitMs;
    bool closed;
    std::string message;
};

TEST(CloseGuard, TheFirstCloseWaitsForASaveThatSucceeded) {
    const CloseCase cases[] = {
        {"saved", 100, nullptr, 4000, true, ""},
        {"failed", 100, "disk full", 4000, false, "Couldn't save: disk full"},
        {"still saving", 6000, nullptr, 4000, false, "Still saving\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.host.put("A.cubrik", documentText("A"));
        w.start();
        w.edit();
        FakeHost::Behaviour write;
        write.delayMs = c.writeMs;
        if (c.failure) write.failure = c.failure;
        w.host.behave("write", write);
        CloseGuard guard(*w.session, w.editor, w.clock);
        int closes = 0;
        guard.requestClose([&] { ++closes; });
        // Input is held while the guard waits for the save.
        EXPECT_FALSE(w.editor.takesInput());
        w.clock.advance(c.waitMs);
        EXPECT_EQ(closes, c.closed ? 1 : 0);
        if (!c.closed) {
            EXPECT_EQ(w.message(), c.message);
            EXPECT_TRUE(w.editor.takesInput());
            // The second request closes anyway.
            guard.requestClose([&] { ++closes; });
            EXPECT_EQ(closes, 1);
        }
        w.clock.advance(10000);  // a late save doesn't close the window by itself
        EXPECT_EQ(closes, 1);
    }
}

TEST(CloseGuard, AsTheHostsBeforeCloseActionItReportsTheSave) {
    World w;
    w.host.put("A.cubrik", documentText("A"));
    w.start();
    CloseGuard guard(*w.session, w.editor, w.clock);
    auto action = guard.checkedAction();
    std::vector<bool> reports;
    w.edit();
    w.host.behave("write", {0, "disk full", 1});
    action([&](Status s) { reports.push_back(s.ok()); });
    w.clock.settle();
    action([&](Status s) { reports.push_back(s.ok()); });
    w.clock.settle();
    // The failed save is reported as not ok, and the next, successful one as ok.
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    // Still running after 4 s: it says so and leaves the verdict to the host's own wait.
    w.edit();
    w.host.behave("write", {9000, std::nullopt, 1});
    action([&](Status s) { reports.push_back(s.ok()); });
    w.clock.advance(4000);
    EXPECT_EQ(w.message(), "Still saving\u2026");
    // After 4 s with the write still running, no report is given.
    EXPECT_EQ(reports.size(), 2u);
}

TEST(CloseGuard, InstallsOnlyAfterASuccessfulSave) {
    World w;
    w.host.put("A.cubrik", documentText("A"));
    w.start();
    w.edit();
    CloseGuard guard(*w.session, w.editor, w.clock);
    int installs = 0;
    w.host.behave("write", {0, "disk full", 1});
    guard.beforeInstall([&] { ++installs; });
    w.clock.advance(100);
    // The failed save leaves the install undone; the second call's save succeeds and installs
    // once.
    EXPECT_EQ(installs, 0);
    guard.beforeInstall([&] { ++installs; });
    w.clock.advance(100);
    EXPECT_EQ(installs, 1);
}

}  // namespace
}  // namespace cubrik::test
