/*
 * Writes a whole level file: a header whose fields depend on the level version, then the mine
 * data, the game data and any trailer, in that order. The header's mine and game offsets, and for
 * versions up to 4 the hostage text offset, are written as zeros and patched once those parts'
 * positions are known.
 */
#include "cubrik/game/LevelFile.h"

#include <cstddef>
#include <optional>
#include <string>

#include "LevelFileParts.h"

namespace cubrik {
namespace {

constexpr std::uint32_t SIGNATURE = 0x504C564C;  // "LVLP"
constexpr std::size_t VERTIGO_LENGTH = 7;

// Where the header's offsets go, once they are known.
struct HeaderMarks {
    // Positions of the zero placeholders; hostage is set only for versions 4 and below.
    std::size_t mine = 0;
    std::size_t game = 0;
    std::optional<std::size_t> hostage;
};

HeaderMarks writeHeader(ByteWriter& w, const Level& level) {
    const int v = level.version;
    HeaderMarks marks;
    w.u32(SIGNATURE);
    w.i32(v);
    marks.mine = w.position();
    w.i32(0);
    marks.game = w.position();
    w.i32(0);
    // Version 8 carries exactly seven bytes here, and stored bytes of another length are replaced
    // by zeros.
    if (v == 8) {
        if (level.vertigo.size() == VERTIGO_LENGTH) w.bytes(level.vertigo);
        else w.zeros(VERTIGO_LENGTH);
    }
    if (v <= 4) {
        marks.hostage = w.position();
        w.i32(0);
    }
    if (v >= 2) w.bytes(level.palette);
    if (v >= 3) w.i32(level.reactorTime);
    if (v >= 4) w.i32(level.reactorStrength);
    if (v >= 7) {
        // Each flicker takes 16 bytes after the 32-bit count.
        w.i32(static_cast<std::int64_t>(level.flickers.size()));
        for (const Flicker& f : level.flickers) {
            w.i16(f.segment);
            w.i16(f.side);
            w.u32(f.mask);
            w.i32(f.timer);
            w.i32(f.delay);
        }
    }
    if (v >= 6) {
        w.i32(level.secretSegment);
        for (std::int32_t x : level.secretOrient) w.i32(x);
    }
    w.bytes(level.headerGap);
    return marks;
}

void writeMineData(ByteWriter& w, const Level& level) {
    w.u8(level.mineVersion);
    w.u16(static_cast<std::int64_t>(level.vertices.size()));
    w.u16(static_cast<std::int64_t>(level.segments.size()));
    for (const Vertex& p : level.vertices) {
        w.i32(p.x);
        w.i32(p.y);
        w.i32(p.z);
    }
    level_file::writeSegments(w, level);
    w.bytes(level.mineGap);
}

}  // namespace

Result<Bytes> writeLevelFile(const Level& level) {
    // The version is checked before anything is written, so an unsupported version yields an error
    // and no bytes.
    if (level.version < LEVEL_VERSION_MIN || level.version > LEVEL_VERSION_MAX)
        return levelFileError("The editor can't write level version " +
                              std::to_string(level.version) + ".");
    ByteWriter w;
    HeaderMarks marks = writeHeader(w, level);
    std::size_t mine = w.position();
    writeMineData(w, level);
    std::size_t game = w.position();
    level_file::writeGameData(w, level);
    w.bytes(level.trailer);

    w.i32At(marks.mine, static_cast<std::int64_t>(mine));
    w.i32At(marks.game, static_cast<std::int64_t>(game));
    // When no hostage text offset is stored, the end of the written data, after the trailer, is
    // used.
    if (marks.hostage)
        w.i32At(*marks.hostage, level.hostageText ? *level.hostageText
                                                  : static_cast<std::int64_t>(w.position()));
    return std::move(w).take();
}

}  // namespace cubrik
