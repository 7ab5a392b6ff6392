// A build worker for the tests: the real loop and builder, with boxes whose names make the
// segment step misbehave: "slow" sleeps a minute, "pause" half a second, "crash" aborts, "garbage" writes bytes that
// are no message and then sleeps, "hog" asks for more memory than a worker may have.
// With --hello-then-garbage it says hello and breaks in the same write, as a busy machine can
// deliver them.
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <unistd.h>

#include "cubrik/runner/BuildWorker.h"
#include "cubrik/runner/Wire.h"

int main(int argc, char** argv) {
    using namespace cubrik;
    prepareWorkerProcess();
    if (argc > 1 && std::strcmp(argv[1], "--hello-then-garbage") == 0) {
        Bytes out;
        appendHello(out);
        out.insert(out.end(), {'g', 'a', 'r', 'b', 'a', 'g', 'e', '!'});
        [[maybe_unused]] auto n = ::write(1, out.data(), out.size());
        std::this_thread::sleep_for(std::chrono::minutes(1));
        return 0;
    }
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
