#pragma once
// The build worker's messages over a pipe. Every frame is a version byte, a kind byte and a
// 32-bit little-endian payload length, then the payload. Readers check every length against
// what is there and refuse anything else whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cubrik/Result.h"
#include "cubrik/game/GameValues.h"
#include "cubrik/runner/BuildResult.h"

namespace cubrik {

inline constexpr std::uint8_t WIRE_VERSION = 3;
inline constexpr std::size_t FRAME_HEADER_BYTES = 6;
// Far past any real message (a level file is at most a few megabytes); more is garbage.
inline constexpr std::uint32_t MAX_FRAME_BYTES = 512u << 20;

enum class FrameKind : std::uint8_t {
    Hello = 1,     // worker to editor, once at start: the worker is up and speaks this version
    Request = 2,   // editor to worker
    Segments = 3,  // worker to editor, first reply
    File = 4,      // worker to editor, last reply
};

struct BuildRequest {
    std::uint32_t id = 0;
    BlockoutRef b;
    SegmentsRef kept;  // null when there are none
    GameValues values;  // the game data's numbers the level file takes
};

enum class ReplyPart { Segments, File };

struct BuildReply {
    std::uint32_t id = 0;
    ReplyPart part = ReplyPart::Segments;
    // Never null; refers to copies of the state's rooms. Owned by the reply alone, so that the
    // editor can link them to its own rooms in place.
    std::shared_ptr<Segments> segs;
    BuildProblems issues;
    BytesRef bytes;
    std::optional<std::string> error;
};

// Appends whole frames.
void appendHello(Bytes& out);
void appendRequest(Bytes& out, const BuildRequest& request);
void appendReply(Bytes& out, const BuildReply& reply);
void appendSegmentsReply(Bytes& out, std::uint32_t id, const Segments& segs,
                         const BuildProblems& issues);
void appendFileReply(Bytes& out, std::uint32_t id, const Bytes* bytes,
                     const std::optional<std::string>& error);

struct Frame {
    FrameKind kind;
    Bytes payload;
};

// Cuts frames out of a byte stream as it arrives.
class FrameReader {
public:
    void feed(const std::uint8_t* data, std::size_t size);
    // The next whole frame, nothing while it is still arriving, or an error for a wrong version,
    // an unknown kind or a length past MAX_FRAME_BYTES (the stream can't be trusted after one).
    Result<std::optional<Frame>> next();

private:
    Bytes buffer_;
    std::size_t start_ = 0;
};

// The payloads, checked whole; a failure says the sender is broken.
Result<BuildRequest> readRequest(std::span<const std::uint8_t> payload);
Result<BuildReply> readReply(FrameKind kind, std::span<const std::uint8_t> payload);

}  // namespace cubrik
