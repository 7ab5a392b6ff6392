/*
 * Runs runBuildWorker on a thread of its own, talks to it over two pipes, and swaps in build steps
 * for each test. The worker first sends a hello. For each request it then sends a Segments reply
 * followed by a File reply, and it returns an exit code once its input closes or breaks. Loop owns
 * the pipes and the thread, and its destructor closes the worker's input before joining so the
 * join can return.
 */
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cubrik/runner/BuildWorker.h"
#include "cubrik/runner/Wire.h"

namespace cubrik {
namespace {

// A pipe of raw bytes on either system.
int makePipe(int fds[2]) {
#ifdef _WIN32
    // _O_BINARY stops Windows from translating line ends, so the frames arrive byte for byte.
    return _pipe(fds, 1 << 16, _O_BINARY);
#else
    return pipe(fds);
#endif
}

RoomRef box(const std::string& id, int x) {
    Room r;
    r.id = id;
    r.name = id;
    r.x = x;
    r.w = r.h = r.d = 40;
    return std::make_shared<const Room>(std::move(r));
}

// The worker loop on a thread of its own, spoken to over pipes.
class Loop {
public:
    explicit Loop(BuildSteps steps) {
        EXPECT_EQ(makePipe(toWorker_), 0);
        EXPECT_EQ(makePipe(fromWorker_), 0);
        thread_ = std::thread([this, steps = std::move(steps)] {
            code_ = runBuildWorker(toWorker_[0], fromWorker_[1], steps);
            // Closing the worker's output once the loop returns lets frame() read end of file
            // instead of blocking.
            close(fromWorker_[1]);
        });
    }
    ~Loop() {
        closeInput();
        thread_.join();
        close(toWorker_[0]);
        close(fromWorker_[0]);
    }

    void write(const Bytes& bytes) {
        ASSERT_EQ(::write(toWorker_[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void closeInput() {
        // -1 marks the write end closed, so code() followed by the destructor never closes it
        // twice.
        if (toWorker_[1] >= 0) close(toWorker_[1]);
        toWorker_[1] = -1;
    }
    // The next frame, or nothing once the worker has ended.
    std::optional<Frame> frame() {
        for (;;) {
            auto next = frames_.next();
            // Returns on an error or on a whole frame. Only an empty result, meaning a frame is
            // incomplete, reads more bytes. A read of zero or less means the worker has ended.
            if (!next || *next) return next ? std::move(*next) : std::nullopt;
            std::uint8_t chunk[4096];
            ssize_t n = ::read(fromWorker_[0], chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            frames_.feed(chunk, static_cast<std::size_t>(n));
        }
    }
    BuildReply reply() {
        auto f = frame();
        EXPECT_TRUE(f);
        // A missing frame or an unreadable reply is recorded as a failure, and a default reply is
        // returned so the test can go on.
        if (!f) return {};
        auto r = readReply(f->kind, f->payload);
        EXPECT_TRUE(r) << r.message();
        return r ? std::move(r.value()) : BuildReply{};
    }
    int code() {
        closeInput();
        thread_.join();
        // Putting an empty thread in place of the joined one keeps the destructor's join valid.
        thread_ = std::thread([] {});
        return code_;
    }

private:
    int toWorker_[2]{-1, -1};
    int fromWorker_[2]{-1, -1};
    std::thread thread_;
    FrameReader frames_;
    int code_ = -1;
};

TEST(WorkerLoop, BuildsALevelAndReportsAFailingFileStep) {
    auto steps = defaultBuildSteps();
    // The replaced problems step reports the segment count, so the two boxes give "2 segments.".
    steps.problems = [](const BlockoutRef&, const Segments& segs) {
        return BuildProblems{{std::to_string(segs.size()) + " segments.", true, std::nullopt}};
    };
    Loop loop(steps);
    ASSERT_EQ(loop.frame()->kind, FrameKind::Hello);
    auto hall = std::make_shared<Blockout>();
    hall->rooms = {box("a", 0), box("b", 40)};
    Bytes out;
    appendRequest(out, {1, hall, nullptr, {}});
    // The empty level still gets a Segments reply, and then a File reply with no bytes and an
    // error.
    appendRequest(out, {2, std::make_shared<const Blockout>(), nullptr, {}});  // nothing to build
    loop.write(out);

    BuildReply first = loop.reply();
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(first.part, ReplyPart::Segments);
    EXPECT_EQ(first.segs->size(), 2u);
    EXPECT_EQ(first.issues, (BuildProblems{{"2 segments.", true, std::nullopt}}));
    BuildReply last = loop.reply();
    EXPECT_EQ(last.part, ReplyPart::File);
    ASSERT_TRUE(last.bytes);
    EXPECT_GT(last.bytes->size(), 100u);
    EXPECT_FALSE(last.error);

    BuildReply empty = loop.reply();
    EXPECT_EQ(empty.id, 2u);
    EXPECT_EQ(empty.part, ReplyPart::Segments);
    BuildReply failed = loop.reply();
    EXPECT_EQ(failed.part, ReplyPart::File);
    EXPECT_FALSE(failed.bytes);
    EXPECT_EQ(failed.error, "Add a box first.");
    EXPECT_EQ(loop.code(), 0);
}

TEST(WorkerLoop, KeptSegmentsSkipTheSegmentStepAndMeetTheStatesRooms) {
    int segmentSteps = 0;
    bool ownRooms = false;
    auto steps = defaultBuildSteps();
    // Counts calls. Kept segments should bypass this step, so the count stays 0.
    steps.segments = [&](const BlockoutRef&) {
        ++segmentSteps;
        return std::make_shared<const Segments>();
    };
    steps.file = [&](const BlockoutRef& b, const Segments& segs, const GameValues&) -> Result<Bytes> {
        // True only when the segment's room is the very pointer of the request's first room, which
        // shows the worker linked the kept segments to the request's rooms.
        ownRooms = !segs.empty() && segs[0].room == b->rooms[0];
        return Bytes{1};
    };
    Loop loop(steps);
    loop.frame();
    auto hall = std::make_shared<Blockout>();
    hall->rooms = {box("a", 0)};
    SegmentBox s;
    s.room = hall->rooms[0];
    s.hi = V3{40, 40, 40};
    Bytes out;
    appendRequest(out, {1, hall, std::make_shared<const Segments>(Segments{s}), {}});
    loop.write(out);
    EXPECT_EQ(loop.reply().segs->size(), 1u);
    EXPECT_TRUE(loop.reply().bytes);
    EXPECT_EQ(segmentSteps, 0);
    EXPECT_TRUE(ownRooms);  // the player start finds its room
}

TEST(WorkerLoop, ThrowingStepIsItsMessageAndBrokenInputEndsTheLoop) {
    auto steps = defaultBuildSteps();
    // The thrown bad_alloc comes back as a File reply carrying the memory message.
    steps.segments = [](const BlockoutRef&) -> SegmentsRef { throw std::bad_alloc(); };
    Loop loop(steps);
    loop.frame();
    Bytes out;
    appendRequest(out, {4, std::make_shared<const Blockout>(), nullptr, {}});
    loop.write(out);
    BuildReply failed = loop.reply();
    EXPECT_EQ(failed.part, ReplyPart::File);
    EXPECT_EQ(failed.error, "It needs more memory than the builder may use.");
    // The reader refuses this frame, so the worker sends nothing more and exits with code 2.
    loop.write(Bytes{WIRE_VERSION, 3, 0, 0, 0, 0});  // a reply sent to the worker
    EXPECT_FALSE(loop.frame());
    EXPECT_EQ(loop.code(), 2);
}

}  // namespace
}  // namespace cubrik
