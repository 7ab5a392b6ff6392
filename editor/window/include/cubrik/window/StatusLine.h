#pragma once
// What the status line over the view shows: the first that applies of Fly mode (nothing), a
// build running for 200 ms, the present state stopped, and the message.
#include <optional>
#include <string>

namespace cubrik {

inline constexpr int CALCULATING_AFTER_MS = 200;
inline constexpr int PLAIN_MESSAGE_MS = 5000;
inline constexpr int BAD_MESSAGE_MS = 8000;

struct ShownMessage {
    std::string text;
    bool bad = false;
};

enum class StopShown { No, Watchdog, Stop };

struct StatusInput {
    bool fly = false;
    bool calculating = false;  // a build has been running for CALCULATING_AFTER_MS
    StopShown stopped = StopShown::No;
    int watchdogSeconds = 20;
    std::optional<ShownMessage> message;
};

enum class StatusMark { None, Alert, Signal };

struct StatusShown {
    std::string text;  // empty: nothing shown
    StatusMark mark = StatusMark::None;
    bool stopButton = false;
};

StatusShown statusLine(const StatusInput& in);

// How long a message stays.
inline int messageLife(const ShownMessage& m) { return m.bad ? BAD_MESSAGE_MS : PLAIN_MESSAGE_MS; }

// The footer's count: "{N} segments", with " (calculating…)" or " (stopped)".
std::string footerCount(int segments, bool calculating, bool stopped);

}  // namespace cubrik
