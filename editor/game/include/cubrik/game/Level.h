#pragma once
// The record of a Descent level as its file stores it, for level format versions 1 to 8 (1:
// the first game; 2 to 8: the second). What the editor does not fill in is held as raw bytes,
// so that the writer serves any level, not only the ones the editor builds.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cubrik {

using Bytes = std::vector<std::uint8_t>;

// Texture coordinates at 2048 a tile and light at 32768 for full, at one corner of a side.
struct Uvl {
    std::int16_t u = 0, v = 0;
    std::uint16_t l = 0;
    friend bool operator==(const Uvl&, const Uvl&) = default;
};

struct Side {
    int child = -1;  // the segment beyond it; -1: none (a closed side)
    int wall = -1;   // its wall record; -1: none
    std::uint16_t tmap = 0;   // base texture (15 bits)
    std::uint16_t tmap2 = 0;  // overlay texture; 0: none
    std::array<Uvl, 4> uvls{};  // in the side's corner order; unused on an opening
};

struct Segment {
    std::array<int, 8> verts{};  // vertex numbers in the game's corner order
    std::array<Side, 6> sides{};  // in the game's side order
    std::uint8_t special = 0;
    int matcen = -1;  // robot maker; -1 for none (written as 255)
    int value = 0;    // an i16 at versions 1 to 5, a u8 from 6
    std::uint8_t flags = 0;  // versions 6 and up
    std::int32_t light = 0;  // static light, 16.16
    bool specialBit = false;  // set the side mask's special bit whatever the special fields say
};

// A 24-byte wall record.
struct Wall {
    std::int32_t segment = 0;
    std::int32_t side = 0;
    std::int32_t hitpoints = 0;  // 16.16
    std::int32_t linked = -1;
    std::uint8_t type = 0;
    std::uint8_t flags = 0;
    std::uint8_t state = 0;
    std::uint8_t trigger = 255;
    std::uint8_t clip = 255;
    std::uint8_t keys = 0;
    std::uint8_t controlling = 0;
    std::uint8_t cloak = 0;
};

struct Vertex {
    std::int32_t x = 0, y = 0, z = 0;  // 16.16
};

struct Flicker {
    std::int16_t segment = 0, side = 0;
    std::uint32_t mask = 0;
    std::int32_t timer = 0, delay = 0;
};

// An object's record, written as it stands.
struct Object {
    Bytes bytes;
};

// A section the writer passes through: its count and its records as one run of bytes.
struct RawSection {
    std::int32_t count = 0;
    Bytes bytes;
};

struct Trigger {
    std::uint8_t type = 0;
    std::uint16_t flags = 0;  // a u16 at level version 1, a u8 after
    int links = 0;            // targets in use: an i16 at level version 1, a u8 after
    std::uint8_t pad = 0;
    std::int32_t value = 0, time = 0;
    std::vector<std::int16_t> segs, sides;
};

// What opens when the reactor is destroyed.
struct ReactorTrigger {
    std::int16_t links = 0;
    std::vector<std::int16_t> segs, sides;
};

// A robot maker.
struct Matcen {
    std::vector<std::uint32_t> robots;  // bit masks of robot types
    std::int32_t hitpoints = 0, interval = 0;  // 16.16
    std::int16_t segment = 0, fuelcen = 0;
};

struct DeltaIndex {
    std::int16_t segment = 0;
    std::uint8_t side = 0, count = 0;
    std::int16_t index = 0;
};

struct Delta {
    std::int16_t segment = 0;
    std::uint8_t side = 0, pad = 0;
    std::vector<std::uint8_t> corners;
};

// The sections of the game data, in the order the file holds them.
enum class Section { Objects, Walls, Doors, Triggers, Links, Reactor, Matcens, DeltaIndices, Deltas };
inline constexpr int SECTION_COUNT = 9;
// The game-data header lists the delta sections only from this game-data version on.
inline constexpr int DELTA_SECTIONS_VERSION = 29;

// One value for each section, indexed by section.
template <class T>
struct PerSection {
    std::array<T, SECTION_COUNT> values{};
    constexpr T& operator[](Section s) { return values[static_cast<int>(s)]; }
    constexpr const T& operator[](Section s) const { return values[static_cast<int>(s)]; }
};

// The game-data header's values.
struct FileInfo {
    std::uint16_t version = 25;  // the game-data version; 25 for the first game's levels
    std::int32_t size = 0;       // the header's declared length; shorter headers are zero-filled
    Bytes mineFilename;
    std::int32_t levelNumber = 0;
    std::int32_t playerOffset = -1;  // from the start of the game data; -1: none
    std::int32_t playerSize = 0;
    PerSection<std::int32_t> sizes;  // each section's declared record size
    // The offset written for a section without records; none: where its records would begin.
    PerSection<std::optional<std::int32_t>> emptyOffset;
};

struct Level {
    int version = 1;  // level format version
    Bytes vertigo;    // version 8: 7 bytes after the two offsets
    std::optional<std::int32_t> hostageText;  // versions 1 to 4; none: the end of the file
    Bytes palette;  // versions 2 and up: the name with its own end mark, no length
    std::int32_t reactorTime = 0;       // versions 3 and up, seconds
    std::int32_t reactorStrength = -1;  // versions 4 and up; -1: the game's default
    std::vector<Flicker> flickers;      // versions 7 and up
    std::int32_t secretSegment = 0;     // versions 6 and up
    std::array<std::int32_t, 9> secretOrient{};  // versions 6 and up, 16.16
    Bytes headerGap;

    std::uint8_t mineVersion = 0;
    std::vector<Vertex> vertices;
    std::vector<Segment> segments;
    Bytes mineGap;

    FileInfo fileInfo;
    Bytes preamble;
    std::vector<Object> objects;
    std::vector<Wall> walls;
    RawSection doors;
    std::vector<Trigger> triggers;
    RawSection links;
    std::vector<ReactorTrigger> reactor;
    std::vector<Matcen> matcens;
    std::vector<DeltaIndex> deltaIndices;  // game-data versions 29 and up
    std::vector<Delta> deltas;             // game-data versions 29 and up
    Bytes trailer;
};

}  // namespace cubrik
