/*
 * Checks the order in which statusLine picks its text, plus message lifetimes and the footer
 * count. The cases run from highest to lowest: the first flag blanks everything, calculating
 * covers stops and messages and brings the stop button, then a watchdog or user stop shows as an
 * alert, then the message, marked as an alert if bad and as a signal otherwise.
 */
#include "cubrik/window/StatusLine.h"

#include <gtest/gtest.h>

namespace cubrik {
namespace {

TEST(StatusLine, ShowsTheFirstThatApplies) {
    ShownMessage plain{"Saved to hall.cubrik.", false};
    ShownMessage bad{"Couldn't save: disk full", true};
    struct Case {
        const char* what;
        StatusInput in;
        const char* text;
        StatusMark mark;
        bool stop;
    };
    const Case cases[] = {
        {"nothing", {}, "", StatusMark::None, false},
        {"fly hides all", {true, true, StopShown::Stop, 20, bad}, "", StatusMark::None, false},
        {"calculating covers a message", {false, true, StopShown::No, 20, bad},
         "Calculating geometry…", StatusMark::None, true},
        {"calculating covers stopped", {false, true, StopShown::Watchdog, 20, {}},
         "Calculating geometry…", StatusMark::None, true},
        {"watchdog", {false, false, StopShown::Watchdog, 20, plain},
         "Stopped: over 20 s to work out. Undo, or make it simpler.", StatusMark::Alert, false},
        {"stop", {false, false, StopShown::Stop, 20, plain},
         "Stopped. Change anything to try again.", StatusMark::Alert, false},
        {"bad message", {false, false, StopShown::No, 20, bad}, "Couldn't save: disk full",
         StatusMark::Alert, false},
        {"plain message", {false, false, StopShown::No, 20, plain}, "Saved to hall.cubrik.",
         StatusMark::Signal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusShown s = statusLine(c.in);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.mark, c.mark);
        EXPECT_EQ(s.stopButton, c.stop);
    }
    // Messages marked bad stay on screen longer than plain ones.
    EXPECT_EQ(messageLife(plain), 5000);
    EXPECT_EQ(messageLife(bad), 8000);
}

TEST(StatusLine, FooterCount) {
    EXPECT_EQ(footerCount(0, false, false), "0 segments");
    // The count groups thousands, and calculating wins over stopped when both flags are set.
    EXPECT_EQ(footerCount(1234, true, true), "1,234 segments (calculating…)");
    EXPECT_EQ(footerCount(12, false, true), "12 segments (stopped)");
}

}  // namespace
}  // namespace cubrik
