#pragma once
// A clock that tests move by hand: timers fire, in order, only inside advance().
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "cubrik/Clock.h"

namespace cubrik::test {

class FakeClock : public Clock {
public:
    explicit FakeClock(std::int64_t start = 1'734'180'000'000) : start_(start), now_(start) {}

    std::int64_t now() const override { return now_; }
    // Counted from the clock's start.
    std::int64_t steady() const override { return now_ - start_; }
    TimerId after(int ms, std::function<void()> fire) override {
        const TimerId id = ++next_;
        timers_.emplace(std::pair{now_ + (ms < 0 ? 0 : ms), id}, std::move(fire));
        return id;
    }
    void cancel(TimerId id) override {
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->first.second == id) {
                timers_.erase(it);
                return;
            }
    }

    // Moves time on by ms, firing every timer that falls due, timers they start included.
    void advance(std::int64_t ms) {
        const std::int64_t until = now_ + ms;
        while (!timers_.empty() && timers_.begin()->first.first <= until) {
            auto it = timers_.begin();
            now_ = std::max(now_, it->first.first);
            auto fire = std::move(it->second);
            timers_.erase(it);
            fire();
        }
        now_ = until;
    }
    // Fires what is due now (host answers given without a delay).
    void settle() { advance(0); }
    std::size_t pending() const { return timers_.size(); }

private:
    std::int64_t start_;
    std::int64_t now_;
    TimerId next_ = 0;
    std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> timers_;
};

}  // namespace cubrik::test
