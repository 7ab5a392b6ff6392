/*
 * Picks one status line from the input in a fixed order, with Fly mode hiding everything, and
 * writes the footer's segment count.
 */
#include "cubrik/window/StatusLine.h"

#include "cubrik/window/Texts.h"

namespace cubrik {

StatusShown statusLine(const StatusInput& in) {
    if (in.fly) return {};
    // Only the calculating state offers the stop button, and any stopped state outranks a message.
    if (in.calculating) return {"Calculating geometry…", StatusMark::None, true};
    if (in.stopped == StopShown::Watchdog)
        return {"Stopped: over " + std::to_string(in.watchdogSeconds) +
                    " s to work out. Undo, or make it simpler.",
                StatusMark::Alert, false};
    if (in.stopped == StopShown::Stop)
        return {"Stopped. Change anything to try again.", StatusMark::Alert, false};
    if (in.message)
        return {in.message->text, in.message->bad ? StatusMark::Alert : StatusMark::Signal, false};
    return {};
}

std::string footerCount(int segments, bool calculating, bool stopped) {
    std::string text = groupedNumber(segments) + " segments";
    // Calculating outranks stopped.
    if (calculating) text += " (calculating…)";
    else if (stopped) text += " (stopped)";
    return text;
}

}  // namespace cubrik
