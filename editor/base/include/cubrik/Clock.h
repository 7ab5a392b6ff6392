#pragma once
// Time and single-shot timers on the editor's thread, behind an interface so that tests can run
// the saving flows and the build runner on a clock they move by hand.
#include <cstdint>
#include <functional>
#include <utility>

namespace cubrik {

class Clock {
public:
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual std::int64_t now() const = 0;
    // Milliseconds on a clock that never goes back (for how long something has taken).
    virtual std::int64_t steady() const = 0;
    // Calls `fire` once, `ms` from now, on the editor's thread, never from inside this call.
    virtual TimerId after(int ms, std::function<void()> fire) = 0;
    // Stops a timer that hasn't fired; unknown or fired ones are ignored.
    virtual void cancel(TimerId id) = 0;
};

// A restartable single-shot delay (the save delay): each start replaces the pending one.
class Delay {
public:
    Delay(Clock& clock, int ms, std::function<void()> fire)
        : clock_(clock), ms_(ms), fire_(std::move(fire)) {}
    ~Delay() { stop(); }
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;

    void restart() {
        stop();
        id_ = clock_.after(ms_, [this] {
            id_ = 0;
            fire_();
        });
    }
    void stop() {
        if (id_) clock_.cancel(id_);
        id_ = 0;
    }
    bool pending() const { return id_ != 0; }

private:
    Clock& clock_;
    int ms_;
    std::function<void()> fire_;
    Clock::TimerId id_ = 0;
};

}  // namespace cubrik
