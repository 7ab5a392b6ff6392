/*
 * Stands in for the worker processes a runner starts and records what the runner does with them.
 * factory() gives the runner a function that stores each new worker's events and returns a handle
 * for it, or returns nothing while refuse is set. Each send and each handle destruction adds a
 * line to out, stamped with the fake clock's steady time, so a test can compare the whole exchange
 * as text. nameOf must be set before the first send, because send calls it to name the blockout.
 */
#pragma once
// Workers that the test answers for, on a clock that moves only when told.
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../base/FakeClock.h"
#include "cubrik/runner/BuildRunner.h"

namespace cubrik::test {

// Every worker the runner makes, and a log of what it did with them.
class FakeWorkers {
public:
    struct Worker {
        WorkerEvents events;
        std::vector<BuildRequest> requests;
        bool killed = false;
        bool ready = false;
    };

    explicit FakeWorkers(const FakeClock& clock) : clock_(clock) {}

    WorkerFactory factory() {
        return [this](WorkerEvents events) -> std::unique_ptr<WorkerHandle> {
            if (refuse) return nullptr;
            workers.push_back(std::make_shared<Worker>());
            workers.back()->events = std::move(events);
            log("worker " + std::to_string(workers.size()));
            // The handle's number is the worker count just after the push, so it is one-based and
            // the handle reads workers[number - 1].
            return std::make_unique<Handle>(*this, workers.size());
        };
    }

    Worker& current() { return *workers.back(); }

    void log(const std::string& line) {
        out << clock_.steady() << ' ' << line << '\n';
    }

    std::function<std::string(const BlockoutRef&)> nameOf;
    bool refuse = false;
    // Workers are held by shared pointer, so a reference from current() stays valid when later
    // workers grow the vector.
    std::vector<std::shared_ptr<Worker>> workers;
    std::ostringstream out;

private:
    class Handle final : public WorkerHandle {
    public:
        Handle(FakeWorkers& all, std::size_t number) : all_(all), number_(number) {}
        ~Handle() override {
            // Destroying the handle marks the worker killed and logs it, and leaves its record in
            // place for the test to inspect.
            all_.workers[number_ - 1]->killed = true;
            all_.log("kill " + std::to_string(number_));
        }
        void send(const BuildRequest& r) override {
            all_.workers[number_ - 1]->requests.push_back(r);
            all_.log("send " + std::to_string(r.id) + ' ' + all_.nameOf(r.b) + (r.kept ? " kept" : "") +
                      (r.values.fromGameData ? " data" : ""));
        }

    private:
        FakeWorkers& all_;
        std::size_t number_;
    };

    const FakeClock& clock_;
};

}  // namespace cubrik::test
