#include "cubrik/fly/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LevelReaderParts.h"
#include "cubrik/fly/ByteReader.h"

namespace cubrik {
namespace {

using level_reader::MineSides;
using level_reader::NO_WALL;

constexpr std::uint32_t SIGNATURE = 0x504C564C;  // "LVLP"
constexpr int SPECIAL_BIT = 1 << 6;
constexpr int OVERLAY_BIT = 1 << 15;
constexpr int WIDE_WALLS_VERSION = 13;  // wall numbers are u16 from here on
constexpr std::uint16_t NO_CORNER = 65535;
// The fewest bytes a segment takes: side mask, corners, wall mask.
constexpr std::size_t MIN_SEGMENT_BYTES = 18;
constexpr float FIX = 65536.0f;
constexpr float UV = 2048.0f;
constexpr float LIGHT = 32768.0f;

const char* const NOT_A_LEVEL = "Only Descent and Descent II levels can be shown textured.";
const char* const DAMAGED = "The level file is damaged.";
const char* const ENDS_EARLY = "The level file ends early.";

// A failure of the mine data, carried out of the read as its message.
struct Damaged {};

std::string newerFormat(std::int32_t version) {
    return "This level is in a newer D2X-XL format (version " + std::to_string(version) +
           "), which the automap can't read yet.";
}

class MineReader {
public:
    MineReader(ByteReader& r, TexturedLevel& level, MineSides& sides)
        : r_(r), level_(level), sides_(sides), version_(level.version),
          extended_(level.version >= EXTENDED_VERSION) {}

    void read() {
        r_.skip(1);  // the mine data's own version
        const int vertexCount = r_.u16();
        const int segmentCount = r_.u16();
        if (vertexCount == 0 || segmentCount == 0 || segmentCount > MAX_READ_SEGMENTS)
            throw Damaged{};
        vertexCount_ = vertexCount;
        readVertices();
        allocate(segmentCount);
        for (int s = 0; s < segmentCount; ++s) readSegment(s);
        // The extra blocks of versions 6 and up hold nothing the drawing needs.
    }

private:
    void readVertices() {
        // Vertices too many for the bytes left would run past the end, and no other check
        // comes first: say so before making room for them.
        if (r_.size() - r_.position() < 12 * static_cast<std::size_t>(vertexCount_))
            throw ByteReader::PastEnd{};
        level_.positions.resize(3 * static_cast<std::size_t>(vertexCount_));
        for (float& p : level_.positions) p = static_cast<float>(r_.i32()) / FIX;
        for (std::size_t i = 2; i < level_.positions.size(); i += 3)
            level_.positions[i] = -level_.positions[i];
    }

    // Room for as many segments as the bytes left can hold, at most n: a count that a short
    // file can't hold costs no more memory than the file could fill.
    void allocate(int n) {
        level_.segments = n;
        const std::size_t fits = (r_.size() - r_.position()) / MIN_SEGMENT_BYTES + 1;
        resize(std::min<std::size_t>(static_cast<std::size_t>(n), fits));
    }

    void resize(std::size_t segments) {
        const std::size_t sides = 6 * segments;
        level_.verts.resize(8 * segments, 0);
        level_.children.resize(sides, -1);
        level_.base.resize(sides, -1);
        level_.overlay.resize(sides, 0);
        level_.uvl.resize(12 * sides, 0.0f);
        level_.wallType.resize(sides, -1);
        sides_.wall.resize(sides, NO_WALL);
    }

    // Room for segment s; none is needed unless the file holds more than its bytes seemed to.
    void roomFor(int s) {
        const std::size_t have = level_.children.size() / 6;
        if (static_cast<std::size_t>(s) < have) return;
        resize(std::min<std::size_t>(static_cast<std::size_t>(level_.segments), 2 * have + 1));
    }

    void readChildren(int s, int mask) {
        for (int k = 0; k < 6; ++k)
            if (mask & 1 << k) level_.children[6 * s + k] = r_.i16();
    }

    void readCorners(int s) {
        for (int c = 0; c < 8; ++c) {
            const std::uint16_t v = r_.u16();
            if (v >= vertexCount_ && !(extended_ && v == NO_CORNER)) throw Damaged{};
            level_.verts[8 * s + c] = v;
        }
    }

    void readWalls(int s) {
        const int mask = r_.u8();
        for (int k = 0; k < 6; ++k) {
            if (!(mask & 1 << k)) continue;
            int wall;
            if (extended_ && version_ >= WIDE_WALLS_VERSION) {
                wall = r_.u16();
                if (wall == 65535) wall = NO_WALL;
            } else {
                wall = r_.u8();
                if (wall == 255) wall = NO_WALL;
            }
            sides_.wall[6 * s + k] = wall;
        }
    }

    // The texture of every side that shows one: closed sides (no child stored) and sides with
    // a wall.
    void readTextures(int s) {
        for (int k = 0; k < 6; ++k) {
            const std::size_t side = 6 * static_cast<std::size_t>(s) + k;
            if (level_.children[side] != -1 && sides_.wall[side] == NO_WALL) continue;
            const std::uint16_t tmap = r_.u16();
            level_.base[side] = tmap & 0x7FFF;
            if (tmap & OVERLAY_BIT) level_.overlay[side] = r_.u16();
            float* uvl = &level_.uvl[12 * side];
            for (int c = 0; c < 4; ++c) {
                uvl[3 * c] = static_cast<float>(r_.i16()) / UV;
                uvl[3 * c + 1] = static_cast<float>(r_.i16()) / UV;
                uvl[3 * c + 2] = static_cast<float>(r_.u16()) / LIGHT;
            }
        }
    }

    void readSegment(int s) {
        roomFor(s);
        if (extended_) r_.skip(2);
        const int mask = r_.u8();
        if (version_ == 5) {
            if (mask & SPECIAL_BIT) r_.skip(4);
            readCorners(s);
            readChildren(s, mask);
        } else {
            readChildren(s, mask);
            readCorners(s);
            if (version_ == 1 && mask & SPECIAL_BIT) r_.skip(4);
        }
        if (version_ <= 5) r_.skip(2);  // static light
        readWalls(s);
        readTextures(s);
    }

    ByteReader& r_;
    TexturedLevel& level_;
    MineSides& sides_;
    const int version_;
    const bool extended_;
    int vertexCount_ = 0;
};

double radiusOf(const std::vector<float>& positions) {
    std::array<float, 3> lo = {positions[0], positions[1], positions[2]};
    std::array<float, 3> hi = lo;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], positions[i]);
        hi[i % 3] = std::max(hi[i % 3], positions[i]);
    }
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = static_cast<double>(hi[k]) - lo[k];
        sum += d * d;
    }
    return std::max(1.0, std::sqrt(sum) / 2);
}

}  // namespace

Result<TexturedLevel> readTextured(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    if (bytes.size() < 16 || r.u32() != SIGNATURE) return levelError(NOT_A_LEVEL);
    TexturedLevel level;
    const std::int32_t version = r.i32();
    const std::int32_t mine = r.i32();
    const std::int32_t game = r.i32();
    if (version < READ_VERSION_MIN || version > READ_VERSION_MAX)
        return levelError(newerFormat(version));
    if (mine <= 0 || static_cast<std::size_t>(mine) >= bytes.size()) return levelError(DAMAGED);
    level.version = version;

    MineSides sides;
    try {
        r.seek(static_cast<std::size_t>(mine));
        MineReader(r, level, sides).read();
    } catch (const ByteReader::PastEnd&) {
        return levelError(ENDS_EARLY);
    } catch (const Damaged&) {
        return levelError(DAMAGED);
    }
    level_reader::readGameData(bytes, game, sides, level);
    level.radius = radiusOf(level.positions);
    return level;
}

}  // namespace cubrik
