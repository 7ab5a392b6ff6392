#pragma once
// A clock and timers that move only when told, and workers that the test answers for.
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cubrik/runner/BuildRunner.h"

namespace cubrik::test {

class FakeTimers final : public BuildTimers {
public:
    Id start(int ms, std::function<void()> fire) override {
        timers_.emplace(++next_, Timer{now_ + ms, std::move(fire)});
        return next_;
    }
    void cancel(Id id) override { timers_.erase(id); }
    std::int64_t now() const override { return now_; }

    // Moves the clock on by ms, firing what falls due in order.
    void advance(std::int64_t ms) {
        const std::int64_t until = now_ + ms;
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= until && (due == timers_.end() || it->second.due < due->second.due))
                    due = it;
            if (due == timers_.end()) break;
            now_ = due->second.due;
            auto fire = std::move(due->second.fire);
            timers_.erase(due);
            fire();
        }
        now_ = until;
    }

    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        std::int64_t due;
        std::function<void()> fire;
    };
    std::map<Id, Timer> timers_;
    Id next_ = 0;
    std::int64_t now_ = 0;
};

// Every worker the runner makes, and a log of what it did with them.
class FakeWorkers {
public:
    struct Worker {
        WorkerEvents events;
        std::vector<BuildRequest> requests;
        bool killed = false;
        bool ready = false;
    };

    explicit FakeWorkers(const FakeTimers& clock) : clock_(clock) {}

    WorkerFactory factory() {
        return [this](WorkerEvents events) -> std::unique_ptr<WorkerHandle> {
            if (refuse) return nullptr;
            workers.push_back(std::make_shared<Worker>());
            workers.back()->events = std::move(events);
            log("worker " + std::to_string(workers.size()));
            return std::make_unique<Handle>(*this, workers.size());
        };
    }

    Worker& current() { return *workers.back(); }

    void log(const std::string& line) {
        out << clock_.now() << ' ' << line << '\n';
    }

    std::function<std::string(const BlockoutRef&)> nameOf;
    bool refuse = false;
    std::vector<std::shared_ptr<Worker>> workers;
    std::ostringstream out;

private:
    class Handle final : public WorkerHandle {
    public:
        Handle(FakeWorkers& all, std::size_t number) : all_(all), number_(number) {}
        ~Handle() override {
            all_.workers[number_ - 1]->killed = true;
            all_.log("kill " + std::to_string(number_));
        }
        void send(const BuildRequest& r) override {
            all_.workers[number_ - 1]->requests.push_back(r);
            all_.log("send " + std::to_string(r.id) + ' ' + all_.nameOf(r.b) + (r.kept ? " kept" : ""));
        }

    private:
        FakeWorkers& all_;
        std::size_t number_;
    };

    const FakeTimers& clock_;
};

}  // namespace cubrik::test
