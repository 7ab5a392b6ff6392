#pragma once
// The game data of a first-game level (level version 1, game-data version 22 to 25) read field
// by field, the way the game's loader reads it (`gamesave.cpp: load_game_data`): the header's
// sections, then from the objects' offset the objects, walls, triggers and the reactor's
// record back to back. Also the segments' special fields from the mine data. For looking a
// level over (cubrik-cli inspect) and for tests; the fly-through needs none of it.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/fly/LevelError.h"

namespace cubrik {

struct SectionHeader {
    std::int32_t offset = 0, count = 0, size = 0;
};

struct ObjectRecord {
    int type = 0, id = 0, control = 0, movement = 0, render = 0, flags = 0;
    int segment = 0;
    std::array<std::int32_t, 3> pos{};     // 16.16, level axes
    std::array<std::int32_t, 9> orient{};  // rows right, up, forward, 16.16
    std::int32_t size = 0, shields = 0;
    std::array<int, 3> contains{};  // type, id, count
    int behavior = -1;        // a robot's mind: its behaviour; -1 for none
    std::int32_t count = -1;  // a powerup's count; -1 for none
    std::int32_t model = -1;  // a polygon model's number; -1 for none
    std::int32_t vclip = -1;  // a sprite's clip; -1 for none
};

struct WallRecord {
    std::int32_t segment = 0, side = 0, hitpoints = 0, linked = 0;
    int type = 0, flags = 0, state = 0, trigger = 0, clip = 0, keys = 0;
};

struct TriggerRecord {
    int type = 0, flags = 0;
    std::int32_t value = 0, time = 0;
    int linkNum = 0, links = 0;
    std::array<std::int16_t, 10> segs{}, sides{};
};

struct ReactorRecord {
    int links = 0;
    std::array<std::int16_t, 10> segs{}, sides{};
};

struct SegmentSpecial {
    int special = 0, matcen = 0xFF, value = 0;
    bool present = false;  // the segment's mask has the special bit
};

// Sections in the order the header lists them.
enum class GameSection { Objects, Walls, Doors, Triggers, Links, Reactor, Matcens };

struct GameRecords {
    int gameVersion = 0;
    std::int32_t headerSize = 0;
    std::int32_t gameDataOffset = 0;  // from the start of the file
    std::array<SectionHeader, 7> sections{};
    std::vector<ObjectRecord> objects;
    std::vector<WallRecord> walls;
    std::vector<TriggerRecord> triggers;
    ReactorRecord reactor;
    std::int64_t endOfRecords = 0;  // where the reactor's record ends, as the game reads on
    std::vector<SegmentSpecial> specials;  // one a segment
    std::vector<std::array<int, 6>> sideWalls;  // each segment's sides' wall numbers, -1: none
    std::vector<std::array<int, 6>> children;   // each segment's sides' segment beyond, -1: none

    const SectionHeader& section(GameSection s) const { return sections[static_cast<int>(s)]; }
};

// The records of a first-game level; fails with a LevelError's message for any other file, or
// one whose records run past its end or name objects the game can't read.
Result<GameRecords> readGameRecords(std::span<const std::uint8_t> bytes);

}  // namespace cubrik
