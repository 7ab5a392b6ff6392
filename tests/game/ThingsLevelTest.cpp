// Levels with things, doors and an exit, written and read back field by field the way the
// game's loader reads them.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "ThingsLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/doc/Document.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/ThingObjects.h"
#include "cubrik/game/ThingPlaces.h"
#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/LevelReader.h"

namespace cubrik {
namespace {

using test::finishable;
using test::room;
using test::thing;

constexpr std::int32_t UNIT = 65536;

struct Written {
    Bytes bytes;
    GameRecords records;
    SegmentsRef segs;
};

Written written(const Blockout& b) {
    auto ref = std::make_shared<const Blockout>(b);
    Written w;
    w.segs = segmentsOf(ref);
    auto level = buildLevel(ref, *w.segs);
    EXPECT_TRUE(level) << level.error().message;
    auto bytes = writeLevelFile(*level);
    EXPECT_TRUE(bytes);
    w.bytes = *bytes;
    auto records = readGameRecords(w.bytes);
    EXPECT_TRUE(records) << records.error().message;
    if (records) w.records = *records;
    return w;
}

int segmentOf(const Written& w, const char* box) {
    for (std::size_t i = 0; i < w.segs->size(); ++i)
        if ((*w.segs)[i].room->id == box) return static_cast<int>(i);
    return -1;
}

std::array<std::int32_t, 3> fixed(V3 p) {
    return {static_cast<std::int32_t>(p.x * UNIT), static_cast<std::int32_t>(p.y * UNIT),
            static_cast<std::int32_t>(p.z * UNIT)};
}

TEST(ThingsLevel, ObjectsReadBackFieldByField) {
    const Blockout b = finishable();
    const Written w = written(b);
    const auto& o = w.records.objects;
    // The placed start, the level's own starts in the hall, corridor and fuel room, four things.
    ASSERT_EQ(o.size(), 8u);
    const int hall = segmentOf(w, "hall");

    // Player 0 is the start placed as a thing, turned to face +x; the level's own start follows.
    EXPECT_EQ(o[0].type, OBJECT_PLAYER);
    EXPECT_EQ(o[0].id, 0);
    EXPECT_EQ(o[0].pos, fixed({30, 10, 30}));
    EXPECT_EQ(o[0].orient, (std::array<std::int32_t, 9>{0, 0, -UNIT, 0, UNIT, 0, UNIT, 0, 0}));
    for (int n = 1; n < 4; ++n) {
        EXPECT_EQ(o[n].type, OBJECT_PLAYER);
        EXPECT_EQ(o[n].id, n);
    }
    EXPECT_EQ((*w.segs)[o[1].segment].room->id, "hall");

    struct Expect {
        int type, id, control, movement, render;
    };
    const Expect expect[] = {
        {OBJECT_REACTOR, 0, 16, 0, 1},
        {OBJECT_ROBOT, 0, 1, 1, 1},
        {OBJECT_POWERUP, 1, 13, 0, 5},
        {OBJECT_POWERUP, 6, 13, 0, 5},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ObjectRecord& r = o[4 + i];
        EXPECT_EQ(r.type, expect[i].type);
        EXPECT_EQ(r.id, expect[i].id);
        EXPECT_EQ(r.control, expect[i].control);
        EXPECT_EQ(r.movement, expect[i].movement);
        EXPECT_EQ(r.render, expect[i].render);
        EXPECT_EQ(r.pos, fixed(b.things[i].at));
        EXPECT_EQ(r.segment, segmentHolding(*w.segs, b.things[i].at));
        EXPECT_GE(r.segment, hall);
    }
    EXPECT_EQ(o[4].size, STAND_IN_GAME_VALUES.reactorSize);
    EXPECT_EQ(o[5].behavior, AI_NORMAL);
    EXPECT_EQ(o[5].model, 0);
    EXPECT_EQ(o[6].count, 1);
    EXPECT_EQ(o[7].vclip, STAND_IN_GAME_VALUES.powerupVclip[6]);

    // The reactor's segment is marked, and so is every segment of the fuel room.
    const auto& sp = w.records.specials;
    EXPECT_EQ(sp[o[4].segment].special, 3);
    EXPECT_EQ(sp[o[4].segment].matcen, 0xFF);
    for (std::size_t i = 0; i < w.segs->size(); ++i) {
        const std::string& box = (*w.segs)[i].room->id;
        if (box == "fuel") {
            EXPECT_EQ(sp[i].special, 1) << i;
        } else if (static_cast<int>(i) != o[4].segment) {
            EXPECT_FALSE(sp[i].present) << i;
        }
    }
}

TEST(ThingsLevel, DoorsComeInPairsAndTheReactorOpensTheExit) {
    const Written w = written(finishable());
    const auto& walls = w.records.walls;
    ASSERT_EQ(walls.size(), 4u);
    int exitMine = -1;
    for (std::size_t n = 0; n < walls.size(); ++n) {
        const WallRecord& wall = walls[n];
        SCOPED_TRACE(n);
        EXPECT_EQ(wall.type, 2);
        EXPECT_EQ(wall.clip, STAND_IN_GAME_VALUES.door.clip);
        EXPECT_EQ(wall.linked, -1);
        // The side names the wall, and the segment beyond has a wall of the same kind facing it.
        EXPECT_EQ(w.records.sideWalls[wall.segment][wall.side], static_cast<int>(n));
        const int beyond = w.records.children[wall.segment][wall.side];
        ASSERT_GE(beyond, 0);
        bool paired = false;
        for (const WallRecord& other : walls)
            paired |= other.segment == beyond &&
                      w.records.children[beyond][other.side] == wall.segment &&
                      other.flags == wall.flags && other.keys == wall.keys;
        EXPECT_TRUE(paired);
        const std::string& box = (*w.segs)[wall.segment].room->id;
        const std::string& far = (*w.segs)[beyond].room->id;
        if (box == "exit" || far == "exit") {
            EXPECT_EQ(wall.flags, 0x08);  // locked, never opening by itself
            EXPECT_EQ(wall.keys, 1);
            // The trigger is on the side a ship leaves the mine by.
            EXPECT_EQ(wall.trigger, box == "exit" ? 255 : 0);
            if (box != "exit") exitMine = static_cast<int>(n);
        } else {
            EXPECT_EQ(wall.flags, 0x10);
            EXPECT_EQ(wall.keys, 8);  // gold
            EXPECT_EQ(wall.trigger, 255);
        }
    }
    ASSERT_GE(exitMine, 0);
    ASSERT_EQ(w.records.triggers.size(), 1u);
    const TriggerRecord& t = w.records.triggers[0];
    EXPECT_EQ(t.flags, 8);
    EXPECT_EQ(t.links, 0);
    EXPECT_EQ(t.linkNum, 0xFF);
    EXPECT_EQ(w.records.reactor.links, 1);
    EXPECT_EQ(w.records.reactor.segs[0], walls[exitMine].segment);
    EXPECT_EQ(w.records.reactor.sides[0], walls[exitMine].side);
}

TEST(ThingsLevel, TheHeaderCountsAndSectionsAreAsTheGameReadsThem) {
    const Written w = written(finishable());
    const GameRecords& r = w.records;
    EXPECT_EQ(r.gameVersion, 25);
    const auto& objects = r.section(GameSection::Objects);
    const auto& walls = r.section(GameSection::Walls);
    const auto& triggers = r.section(GameSection::Triggers);
    const auto& reactor = r.section(GameSection::Reactor);
    EXPECT_EQ(objects.count, 8);
    EXPECT_EQ(walls.count, 4);
    EXPECT_EQ(walls.size, 24);
    EXPECT_EQ(triggers.count, 1);
    EXPECT_EQ(triggers.size, 54);
    EXPECT_EQ(reactor.count, 1);
    EXPECT_EQ(reactor.size, 42);
    EXPECT_EQ(r.section(GameSection::Matcens).count, 0);
    // The game reads walls, triggers and the reactor's record straight after the objects, so
    // each section must begin where the one before ends.
    const std::int32_t objectBytes = 4 * 215 + REACTOR_BYTES + ROBOT_BYTES + 2 * POWERUP_BYTES;
    EXPECT_EQ(walls.offset, objects.offset + objectBytes);
    EXPECT_EQ(triggers.offset, walls.offset + 4 * 24);
    EXPECT_EQ(reactor.offset, triggers.offset + 54);
    EXPECT_EQ(r.endOfRecords, reactor.offset + 42);
    // The fly-through still reads it, every object where it was put.
    auto textured = readTextured(w.bytes);
    ASSERT_TRUE(textured) << textured.error().message;
    EXPECT_EQ(textured->objects.size(), 8u);
}

TEST(ThingsLevel, ThingsTheLevelCantHoldAreLeftOut) {
    Blockout b;
    b.name = "Odd";
    b.rooms = {room("hall", 0, 0, 0, 40, 20, 40)};
    Thing unknown = thing(ThingKind::Unknown, {10, 10, 10});
    unknown.raw = R"({"kind":"turret"})";
    b.things = {unknown, thing(ThingKind::Reactor, {500, 10, 10}), thing(ThingKind::Hostage, {20, 10, 20})};
    const Written w = written(b);
    ASSERT_EQ(w.records.objects.size(), 2u);  // the start and the hostage
    EXPECT_EQ(w.records.objects[1].type, OBJECT_HOSTAGE);
    EXPECT_EQ(w.records.objects[1].size, 5 * UNIT);
    EXPECT_EQ(w.records.objects[1].render, 4);
    EXPECT_TRUE(w.records.triggers.empty());
    EXPECT_EQ(w.records.reactor.links, 0);
}

// Levels as the editor wrote them before things (their files written by the editor as it was):
// the same bytes to the last.
TEST(ThingsLevel, LevelsWithoutThingsAreByteIdentical) {
    for (const char* name : {"hall", "two-rooms", "behind-grate", "apart", "one-box", "mixed"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string(CUBRIK_FIXTURES) + "/game/golden/" + name;
        std::ifstream doc(base + ".cubrik", std::ios::binary), golden(base + ".rdl", std::ios::binary);
        ASSERT_TRUE(doc && golden);
        const Bytes want((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
        const std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
        auto read = readDocument(text, randomIds(1));
        ASSERT_TRUE(read) << read.error().message;
        auto level = buildLevel(read->level);
        ASSERT_TRUE(level) << level.error().message;
        auto bytes = writeLevelFile(*level);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(*bytes == want);
    }
}

}  // namespace
}  // namespace cubrik
