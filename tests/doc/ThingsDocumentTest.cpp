// Things and door kinds in the document: new optional members, read and written back, with
// documents that lack them reading and writing as they always have.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Helpers.h"
#include "cubrik/doc/Document.h"
#include "cubrik/doc/LevelReader.h"
#include "cubrik/doc/LevelWriter.h"

namespace cubrik {
namespace {

using test::countingIds;
using test::levelJson;
using test::roomJson;

// Documents as earlier editors wrote them: every kind of room field they knew.
const char* const OLDER[] = {
    R"({"format":"cubrik","version":1,"level":{"name":"Two rooms","rooms":[
 {"id":"a","name":"Big","x":0,"y":0,"z":0,"w":40,"h":20,"d":20,"theme":"rock"},
 {"id":"b","name":"Low","x":40,"y":0,"z":0,"w":20,"h":10,"d":20,"theme":"metal"}]}})",
    R"({"format":"cubrik","version":1,"level":{"name":"Odds","light":0.5,"maxSegment":60,"id":"L1",
 "rooms":[
 {"id":"a","name":"Hall","x":0,"y":0,"z":0,"w":100,"h":40,"d":100,"theme":"tech"},
 {"id":"g","name":"Cage","x":20,"y":-10,"z":20,"w":20,"h":60,"d":20,"theme":"rock","sides":"grate",
  "grate":235,"open":["y+","y-"]},
 {"id":"i","name":"Fake","x":60,"y":0,"z":60,"w":10,"h":20,"d":10,"theme":"metal","sides":"illusion"},
 {"id":"c","name":"Pillar","x":70,"y":0,"z":20,"w":10,"h":40,"d":10,"theme":"rock","solid":true,
  "rot":[0,30,0],"shape":"cylinder","sideCount":6,"axis":0}]}})",
};

// Serializes the level with levelText and parses it again, so that tests compare JSON members
// instead of text.
Json written(const Blockout& b) { return Json::parse(levelText(b)); }

// Each older document must read with no things, no door keys and no energy flags, and must write
// back with no new members.
TEST(ThingsDocument, OlderDocumentsReadAndWriteUnchanged) {
    for (const char* text : OLDER) {
        SCOPED_TRACE(text);
        const Json stored = Json::parse(text);
        auto doc = readDocument(text, countingIds());
        ASSERT_TRUE(doc) << doc.error().message;
        EXPECT_TRUE((*doc).level->things.empty());
        for (const RoomRef& r : (*doc).level->rooms) {
            EXPECT_EQ(r->key, DoorKey::None);
            EXPECT_FALSE(r->energy);
        }
        // Every member written is one the file had, with the same value; nothing new appears.
        const Json out = written(*(*doc).level);
        // The loop walks the written members, so each one is looked up in the stored room at the
        // same index.
        EXPECT_FALSE(out.contains("things"));
        for (std::size_t i = 0; i < out["rooms"].size(); ++i)
            for (auto it = out["rooms"][i].begin(); it != out["rooms"][i].end(); ++it)
                EXPECT_EQ(*it, stored["level"]["rooms"][i][it.key()]) << it.key();
        // The same-level key keeps its three members, so old snapshots still match.
        EXPECT_EQ(Json::parse(sameLevelKey(*(*doc).level)).size(), 3u);
    }
}

// Builds a level that uses every new field: an energy room, a door with a gold key, an exit, and
// things with fractional positions and angles. The robot and powerup types are looked up by id and
// dereferenced, so those ids must be known. The other kinds use 0.
Blockout levelWithThings() {
    Blockout b;
    b.name = "Finish";
    auto room = std::make_shared<Room>(test::box("a", "Hall", 0, 0, 0, 100, 40, 100));
    room->energy = true;
    auto door = std::make_shared<Room>(test::box("d", "Blue door", 40, 0, 90, 20, 20, 20));
    door->sides = SideKind::Door;
    door->key = DoorKey::Gold;
    auto exit = std::make_shared<Room>(test::box("e", "Way out", 0, 0, 90, 20, 20, 20));
    exit->sides = SideKind::Exit;
    b.rooms = {room, door, exit};
    b.things = {
        {"r", ThingKind::Reactor, 0, {50, 10, 50}, 0, ""},
        {"h", ThingKind::Robot, *robotFromId("medium-hulk"), {10.5, 5, 10}, -90, ""},
        {"k", ThingKind::Powerup, *powerupFromId("gold-key"), {30, 5, 30}, 0, ""},
        {"s", ThingKind::Start, 0, {80, 10, 10}, 180, ""},
        {"o", ThingKind::Hostage, 0, {70, 5, 70}, 45.5, ""},
    };
    return b;
}

// Checks the round trip twice: once through readLevel on the written JSON, and once through a
// whole document with writeDocument and readDocument.
TEST(ThingsDocument, ThingsAndDoorsReadBackAsWritten) {
    const Blockout b = levelWithThings();
    auto read = readLevel(written(b), countingIds());
    ASSERT_TRUE(read) << read.error().message;
    const Blockout& back = **read;
    ASSERT_EQ(back.rooms.size(), b.rooms.size());
    // Rooms are held by shared pointer, so they are compared by value.
    for (std::size_t i = 0; i < b.rooms.size(); ++i) EXPECT_EQ(*back.rooms[i], *b.rooms[i]);
    EXPECT_EQ(back.things, b.things);
    // And through a whole document, as the editor saves it.
    Document doc;
    doc.level = std::make_shared<const Blockout>(b);
    auto again = readDocument(writeDocument(doc), countingIds());
    ASSERT_TRUE(again);
    EXPECT_EQ((*again).level->things, b.things);
    // A Blockout with the same id, name, rooms and light, but 0 and no things, gets a different
    // key. The things therefore change sameLevelKey.
    EXPECT_NE(sameLevelKey(b), sameLevelKey(Blockout{b.id, b.name, b.rooms, b.light, 0, {}}));
}

// Things with no kind or an unknown kind are kept, and so is a robot whose type is unknown. They
// read as ThingKind::Unknown and are written back exactly, including extra members such as "aim".
TEST(ThingsDocument, UnknownKindsAreKeptAsTheyStand) {
    const Json turret = {{"kind", "turret"}, {"id", "q"}, {"x", 1}, {"aim", {1, 2, 3}}};
    const Json newRobot = {{"kind", "robot"}, {"type", "guide-bot"}, {"x", 0}, {"y", 0}, {"z", 0}};
    const Json noKind = {{"x", 5}};
    Json level = levelJson(Json::array({roomJson("a")}));
    level["things"] = {turret, {{"kind", "hostage"}, {"x", 1}, {"y", 2}, {"z", 3}}, newRobot, noKind};
    auto read = readLevel(level, countingIds());
    ASSERT_TRUE(read) << read.error().message;
    const auto& things = (*read)->things;
    // All four things survive, and none is refused.
    ASSERT_EQ(things.size(), 4u);
    EXPECT_EQ(things[0].kind, ThingKind::Unknown);
    EXPECT_EQ(things[1].kind, ThingKind::Hostage);
    EXPECT_EQ(things[2].kind, ThingKind::Unknown);
    const Json out = written(**read)["things"];
    EXPECT_EQ(out[0], turret);
    EXPECT_EQ(out[2], newRobot);
    EXPECT_EQ(out[3], noKind);
}

// A thing value out of range refuses the whole level, and the message names the thing by its
// 1-based position. An unknown door key is only dropped to None, and the level still reads.
TEST(ThingsDocument, ValuesOutsideTheirDomainsAreDroppedOrRefused) {
    struct Case {
        const char* what;
        Json room;
        Json thing;
        std::string message;  // empty: reads
    };
    // The x, y and facing messages share this suffix, so a missing y reads the same as an
    // out-of-range one.
    const std::string NUMBER = " isn't a number the editor can use.";
    Json door = roomJson("a");
    door["sides"] = "door";
    door["key"] = "purple";
    const Json thing = {{"kind", "reactor"}, {"x", 1}, {"y", 2}, {"z", 3}};
    // Copies the good reactor and replaces a single member, so that each case fails for one reason
    // only.
    auto with = [&](const char* key, Json v) {
        Json t = thing;
        t[key] = std::move(v);
        return t;
    };
    // x = 30001 and facing = 361 lie just past what is accepted.
    const Case cases[] = {
        {"x past the bound", roomJson("a"), with("x", 30001), "Thing 1's x" + NUMBER},
        {"y missing", roomJson("a"), Json{{"kind", "reactor"}, {"x", 1}, {"z", 3}}, "Thing 1's y" + NUMBER},
        {"facing past a turn", roomJson("a"), with("facing", 361), "Thing 1's facing" + NUMBER},
        {"id a number", roomJson("a"), with("id", 4), "Thing 1's id isn't text."},
        {"a list for a thing", roomJson("a"), Json::array(), "Thing 1 isn't a thing."},
        {"unknown key", door, thing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json level = levelJson(Json::array({c.room}));
        level["things"] = Json::array({c.thing});
        auto read = readLevel(level, countingIds());
        if (!c.message.empty()) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().message, c.message);
        } else {
            ASSERT_TRUE(read) << read.error().message;
            // The unknown key "purple" on a door reads as DoorKey::None.
            EXPECT_EQ((*read)->rooms[0]->key, DoorKey::None);
        }
    }
    Json level = levelJson(Json::array({roomJson("a")}));
    level["things"] = Json::array();
    // 2001 things is one more than the limit, and the level is refused as a whole.
    for (int i = 0; i < 2001; ++i) level["things"].push_back(thing);
    auto tooMany = readLevel(level, countingIds());
    ASSERT_FALSE(tooMany);
    EXPECT_EQ(tooMany.error().message, "It has more than 2000 things.");
}

// A key counts only on a door, energy does not count on a solid, and an exit ignores any key. The
// unknown sides "portal" read as SideKind::Open. When written, the ignored members are left out.
TEST(ThingsDocument, DoorFieldsCountOnlyWhereTheyMeanSomething) {
    Json grate = roomJson("g"), solid = roomJson("s"), door = roomJson("d"), exit = roomJson("e"),
         odd = roomJson("o");
    grate["sides"] = "grate";
    grate["key"] = "blue";  // only a door has a key
    solid["solid"] = true;
    solid["energy"] = true;  // a solid refuels nobody
    door["sides"] = "door";
    door["key"] = "red";
    door["energy"] = true;
    exit["sides"] = "exit";
    exit["key"] = "gold";  // the exit opens with the reactor, never a key
    odd["sides"] = "portal";
    auto read = readLevel(levelJson(Json::array({grate, solid, door, exit, odd})), countingIds());
    ASSERT_TRUE(read) << read.error().message;
    const auto& r = (*read)->rooms;
    EXPECT_EQ(doorKeyOf(*r[0]), DoorKey::None);
    EXPECT_FALSE(r[1]->energy);
    EXPECT_EQ(r[2]->sides, SideKind::Door);
    EXPECT_EQ(r[2]->key, DoorKey::Red);
    EXPECT_TRUE(r[2]->energy);
    EXPECT_EQ(r[3]->sides, SideKind::Exit);
    EXPECT_EQ(doorKeyOf(*r[3]), DoorKey::None);
    EXPECT_EQ(r[4]->sides, SideKind::Open);
    const Json out = written(**read);
    EXPECT_FALSE(out["rooms"][0].contains("key"));
    EXPECT_FALSE(out["rooms"][1].contains("energy"));
    EXPECT_EQ(out["rooms"][2]["key"], "red");
    EXPECT_FALSE(out["rooms"][3].contains("key"));
}

// A thing whose id matches a room's id, or an id already taken, gets a fresh id from countingIds
// in order (n1, n2). The first thing to use "x" keeps it. A thing with no id gets "t4", the fourth
// thing.
TEST(ThingsDocument, ThingIdsAreUniqueAmongRoomsAndThings) {
    Json level = levelJson(Json::array({roomJson("a"), roomJson("b", 20)}));
    const Json reactor = {{"kind", "reactor"}, {"x", 1}, {"y", 2}, {"z", 3}};
    Json named = reactor;
    named["id"] = "a";  // a room's id
    Json same = reactor;
    same["id"] = "x";
    level["things"] = {named, same, same, reactor};
    auto read = readLevel(level, countingIds());
    ASSERT_TRUE(read) << read.error().message;
    const auto& t = (*read)->things;
    EXPECT_EQ(t[0].id, "n1");
    EXPECT_EQ(t[1].id, "x");
    EXPECT_EQ(t[2].id, "n2");
    EXPECT_EQ(t[3].id, "t4");

    // A thing kept as it stands keeps its id; one the editor knows gives way to it.
    Json later = levelJson(Json::array({roomJson("a")}));
    // The unknown-kind thing keeps "t2". The reactor in second place would otherwise get "t2", so
    // it has to take another id.
    later["things"] = {{{"id", "t2"}, {"kind", "future"}}, reactor};
    auto kept = readLevel(later, countingIds());
    ASSERT_TRUE(kept) << kept.error().message;
    EXPECT_EQ((*kept)->things[0].id, "t2");
    EXPECT_NE((*kept)->things[1].id, "t2");
}

}  // namespace
}  // namespace cubrik
