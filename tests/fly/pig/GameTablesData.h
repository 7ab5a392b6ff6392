#pragma once
// The registered texture file's tables after its video clips, as the game lays them out: the
// records read for the level's values field by field, every other record and every record past
// a table's count filled with a stray byte, so that a reader a byte off reads nonsense.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameData.h"

namespace cubrik::test {

inline constexpr std::uint8_t STRAY = 0x5A;

struct TestWallClip {
    int frames = 3;  // 0xFFFF: a clip the table leaves unused
    int first = 0;   // the texture of its first frame
    int flags = 0;
};

struct TestModel {
    std::int32_t radius = 0;  // 16.16
    std::int32_t dataSize = 0;
};

struct TestTables {
    std::vector<TestWallClip> wallClips;
    std::vector<std::int32_t> powerupVclips;  // one a powerup type, in order
    std::vector<TestModel> models;
    std::vector<std::pair<int, int>> objectTypes;  // type, id
    bool mac = false;                              // five more gauges
};

// The bytes, and where each section (its count) begins in them, by the name the reader's
// messages give it.
struct TablesBytes {
    Bytes bytes;
    std::map<std::string, std::size_t> at;
};

inline void putStray(Bytes& b, std::size_t n) { b.insert(b.end(), n, STRAY); }

inline TablesBytes makeTables(const TestTables& t) {
    TablesBytes out;
    Bytes& b = out.bytes;
    auto section = [&](const std::string& name) { out.at[name] = b.size(); };

    section("effects");
    put32(b, 2);
    putStray(b, 60 * 130);

    section("wall clips");
    put32(b, static_cast<std::uint32_t>(t.wallClips.size()));
    for (int i = 0; i < 30; ++i) {
        // Past the count, a clip that would make a fine door: it must be passed over.
        const TestWallClip c = i < static_cast<int>(t.wallClips.size()) ? t.wallClips[static_cast<std::size_t>(i)]
                                                                       : TestWallClip{2, 1, 0};
        put32(b, 0x10000);
        put16(b, c.frames);
        put16(b, c.first);
        for (int f = 1; f < 20; ++f) put16(b, STRAY);
        put16(b, 7);  // sounds
        put16(b, 8);
        put16(b, c.flags);
        for (int n = 0; n < 13; ++n) put8(b, "door01.abm"[n < 10 ? n : 10]);
        put8(b, 0);
    }

    section("robots");
    put32(b, 24);
    putStray(b, 30 * 486);
    section("robot joints");
    put32(b, 500);
    putStray(b, 600 * 8);
    section("weapons");
    put32(b, 28);
    putStray(b, 30 * 115);

    section("powerups");
    put32(b, static_cast<std::uint32_t>(t.powerupVclips.size()));
    for (int i = 0; i < 29; ++i) {
        put32(b, i < static_cast<int>(t.powerupVclips.size()) ? static_cast<std::uint32_t>(t.powerupVclips[static_cast<std::size_t>(i)])
                                                              : 3u);
        put32(b, 9);              // hit sound
        put32(b, 3 * 0x10000);    // size
        put32(b, 0x8000);         // light
    }

    section("polygon models");
    put32(b, static_cast<std::uint32_t>(t.models.size()));
    for (const TestModel& m : t.models) {
        put32(b, 1);
        put32(b, static_cast<std::uint32_t>(m.dataSize));
        putStray(b, 718);
        put32(b, static_cast<std::uint32_t>(m.radius));
        putStray(b, 4);
    }
    section("polygon models' data");
    for (const TestModel& m : t.models) putStray(b, m.dataSize > 0 ? static_cast<std::size_t>(m.dataSize) : 0);

    section("gauges");
    putStray(b, 2 * (t.mac ? 85 : 80));
    section("dying and dead models");
    putStray(b, 2 * 4 * 85);
    section("object bitmaps");
    putStray(b, 2 * 2 * 210);
    section("player ship");
    putStray(b, 132);
    section("cockpits");
    put32(b, 4);
    putStray(b, 8);
    section("sounds");
    putStray(b, 500);

    section("object types");
    put32(b, static_cast<std::uint32_t>(t.objectTypes.size()));
    // Past the count, reactors of model 0: they must be passed over too.
    for (int i = 0; i < 100; ++i)
        put8(b, i < static_cast<int>(t.objectTypes.size()) ? t.objectTypes[static_cast<std::size_t>(i)].first : 4);
    for (int i = 0; i < 100; ++i)
        put8(b, i < static_cast<int>(t.objectTypes.size()) ? t.objectTypes[static_cast<std::size_t>(i)].second : 0);
    putStray(b, 400);
    section("end");
    // The reactor's guns and the exit's models, which the values don't need.
    putStray(b, 4 + 4 + 8 * 12 + 4 + 4);
    return out;
}

// Where the tables after the video clips begin in the file.
inline constexpr std::size_t AFTER_CLIPS_AT = 4 + 4 + 2 * 800 + 26 * 800 + 500 + 4 + 82 * 70;

}  // namespace cubrik::test
