#include "cubrik/runner/BuildWorker.h"

#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "cubrik/runner/Wire.h"

namespace cubrik {

namespace {

bool writeAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool send(int fd, Bytes& out) {
    bool ok = writeAll(fd, out);
    out.clear();
    return ok;
}

// Rooms that came unchanged in the last request keep their records, so that whatever the
// builder keeps per room stays valid from one build to the next.
class RoomMemory {
public:
    BlockoutRef reuse(const BlockoutRef& b) {
        auto out = std::make_shared<Blockout>(*b);
        std::unordered_map<std::string, RoomRef> now;
        now.reserve(out->rooms.size());
        for (RoomRef& r : out->rooms) {
            auto it = last_.find(r->id);
            if (it != last_.end() && *it->second == *r) r = it->second;
            now.emplace(r->id, r);
        }
        last_ = std::move(now);
        return out;
    }

private:
    std::unordered_map<std::string, RoomRef> last_;
};

// Serves one request: the segments reply (unless the first part fails), then the file reply.
bool serve(int outFd, const BuildSteps& steps, BuildRequest request) {
    Bytes out;
    if (request.kept) {
        auto kept = std::make_shared<Segments>(*request.kept);
        relink(*kept, *request.b);
        request.kept = std::move(kept);
    }
    auto first = workSegments(steps, request.b, request.kept);
    if (!first) {
        appendFileReply(out, request.id, nullptr, first.message());
        return send(outFd, out);
    }
    appendSegmentsReply(out, request.id, *first->segs, first->issues);
    if (!send(outFd, out)) return false;
    auto bytes = workFile(steps, request.b, *first->segs, request.values);
    if (bytes)
        appendFileReply(out, request.id, &bytes.value(), std::nullopt);
    else
        appendFileReply(out, request.id, nullptr, bytes.message());
    return send(outFd, out);
}

}  // namespace

void prepareWorkerProcess(std::size_t memoryBytes) {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
    // (AddressSanitizer reserves terabytes of address space up front: no limit there.)
    rlimit limit{memoryBytes, memoryBytes};
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)memoryBytes;
#endif
#ifdef __GLIBC__
    // Keep freed memory for the next build rather than giving it back and faulting it in again.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

int runBuildWorker(int inFd, int outFd, const BuildSteps& steps) {
#ifdef F_SETPIPE_SZ
    // A big level's replies are megabytes: a wider pipe passes them with fewer turns between
    // the two processes. (Nothing is lost if the system refuses.)
    fcntl(outFd, F_SETPIPE_SZ, 1 << 20);
    fcntl(inFd, F_SETPIPE_SZ, 1 << 20);
#endif
    Bytes out;
    appendHello(out);
    if (!send(outFd, out)) return 3;
    FrameReader frames;
    RoomMemory rooms;
    std::vector<std::uint8_t> chunk(1 << 16);
    for (;;) {
        auto next = frames.next();
        if (!next) {
            std::fprintf(stderr, "build worker: %s\n", next.message().c_str());
            return 2;
        }
        if (!*next) {
            ssize_t n = ::read(inFd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return 2;
            if (n == 0) return 0;
            frames.feed(chunk.data(), static_cast<std::size_t>(n));
            continue;
        }
        Frame& f = **next;
        if (f.kind != FrameKind::Request) {
            std::fputs("build worker: a message that isn't a request\n", stderr);
            return 2;
        }
        auto request = readRequest(f.payload);
        if (!request) {
            std::fprintf(stderr, "build worker: %s\n", request.message().c_str());
            return 2;
        }
        request->b = rooms.reuse(request->b);
        if (!serve(outFd, steps, std::move(request.value()))) return 3;
    }
}

}  // namespace cubrik
