// A build worker for the tests: the real loop and builder, with boxes whose names make the
// segment step misbehave: "slow" sleeps a minute, "pause" half a second, "crash" aborts, "garbage" writes bytes that
// are no message and then sleeps, "hog" asks for more memory than a worker may have.
#include <chrono>
#include <thread>
#include <vector>

#include <unistd.h>

#include "cubrik/runner/BuildWorker.h"

int main() {
    using namespace cubrik;
    prepareWorkerProcess();
    BuildSteps steps = defaultBuildSteps();
    steps.segments = [real = steps.segments](const BlockoutRef& b) {
        for (const RoomRef& r : b->rooms) {
            if (r->name == "slow") std::this_thread::sleep_for(std::chrono::minutes(1));
            if (r->name == "pause") std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (r->name == "crash") std::abort();
            if (r->name == "hog") {
                std::vector<char> more(WORKER_MEMORY_BYTES + (std::size_t{1} << 30));
                if (more.size() == 1) return SegmentsRef{};
            }
            if (r->name == "garbage") {
                [[maybe_unused]] auto n = ::write(1, "garbage!", 8);
                std::this_thread::sleep_for(std::chrono::minutes(1));
            }
        }
        return real(b);
    };
    steps.problems = [](const BlockoutRef& b, const Segments& segs) {
        return BuildProblems{{std::to_string(segs.size()) + " segments.", true,
                              b->rooms.empty() ? std::nullopt : std::optional(b->rooms[0]->id)}};
    };
    return runBuildWorker(0, 1, steps);
}
