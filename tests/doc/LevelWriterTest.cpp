/*
 * Tests levelText and sameLevel. levelText writes a Blockout as compact JSON: the name and light
 * come first, then the rooms, then maxSegment when not 0 and id when set. Each room carries its
 * id, name, place, size and theme, plus only those optional fields that differ from the defaults.
 * sameLevel compares two levels while leaving out their name and id, through a key built by
 * sameLevelKey.
 */
#include "cubrik/doc/LevelWriter.h"

#include <functional>

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik {
namespace {

// Two rooms, the second solid, and a set level id, so the writer's id output and sameLevel's
// disregard of it can both be checked.
Blockout twoRooms() {
    Blockout b;
    b.id = "m1";
    b.name = "Hall";
    Room a = test::box("a", "Hall", 0, 0, 0, 40, 20, 40);
    Room c = test::box("c", "Column", 10, 0, 0, 10, 20, 10);
    c.solid = true;
    b.rooms = {std::make_shared<const Room>(a), std::make_shared<const Room>(c)};
    return b;
}

TEST(LevelWriter, RoomsWriteOnlyFieldsThatDifferFromTheDefaults) {
    Blockout b = twoRooms();
    EXPECT_EQ(levelText(b),
              R"({"name":"Hall","light":0.8,"rooms":[)"
              R"({"id":"a","name":"Hall","x":0,"y":0,"z":0,"w":40,"h":20,"d":40,"theme":"rock"},)"
              R"({"id":"c","name":"Column","x":10,"y":0,"z":0,"w":10,"h":20,"d":10,"theme":"rock","solid":true}],)"
              R"("id":"m1"})");
    // Every optional field is set away from its default so each one is written. The expected text
    // below fixes the order levelText writes them in.
    Room full = test::box("f", "F", 0, 0, 0, 1, 1, 1);
    full.theme = ThemeId::Tech;
    full.sides = SideKind::Grate;
    full.grate = 255;
    full.open = {FaceId::YPlus, FaceId::ZMinus};
    full.rot = std::array<double, 3>{0, 22.5, -90};
    full.shape = Shape::Cone;
    full.sideCount = 12;
    full.axis = 2;
    b.rooms = {std::make_shared<const Room>(full)};
    b.maxSegment = 100;
    // With the id reset and maxSegment 100, the tail holds maxSegment in place of id.
    b.id.reset();
    EXPECT_EQ(levelText(b),
              R"({"name":"Hall","light":0.8,"rooms":[)"
              R"({"id":"f","name":"F","x":0,"y":0,"z":0,"w":1,"h":1,"d":1,"theme":"tech","sides":"grate",)"
              R"("grate":255,"open":["y+","z-"],"rot":[0,22.5,-90],"shape":"cone","sideCount":12,"axis":2}],)"
              R"("maxSegment":100})");
}

TEST(LevelWriter, SameLevelIgnoresNameAndIdOnly) {
    struct Case {
        const char* what;
        std::function<void(Blockout&)> change;
        bool same;
    };
    const Case cases[] = {
        {"unchanged", [](Blockout&) {}, true},
        {"renamed", [](Blockout& b) { b.name = "Other"; }, true},
        {"new id", [](Blockout& b) { b.id = "m2"; }, true},
        {"no id", [](Blockout& b) { b.id.reset(); }, true},
        {"light", [](Blockout& b) { b.light = 0.7; }, false},
        {"largest segment", [](Blockout& b) { b.maxSegment = 60; }, false},
        {"box moved", [](Blockout& b) {
             // Rooms are held as pointers to const, so a change copies the room, edits the copy
             // and stores a new pointer.
             Room r = *b.rooms[0];
             r.x = 20;
             b.rooms[0] = std::make_shared<const Room>(r);
         }, false},
        {"box renamed", [](Blockout& b) {
             // A box's own name counts toward sameness, unlike the level's name.
             Room r = *b.rooms[0];
             r.name = "Big hall";
             b.rooms[0] = std::make_shared<const Room>(r);
         }, false},
        {"order", [](Blockout& b) { std::swap(b.rooms[0], b.rooms[1]); }, false},
    };
    const Blockout before = twoRooms();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Blockout after = before;
        c.change(after);
        EXPECT_EQ(sameLevel(before, after), c.same);
    }
    // The key ends with the rooms array, then light 0.8, then maxSegment 0, in that order.
    EXPECT_TRUE(sameLevelKey(before).ends_with("}],0.8,0]")) << sameLevelKey(before);
}

}  // namespace
}  // namespace cubrik
