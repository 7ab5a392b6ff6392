/*
 * Checks how rooms and whole levels are brought within the editor's limits. isInBounds judges a
 * room, inBounds returns a clamped copy, and placeInBounds judges position and size alone,
 * ignoring the turn. keepInBounds works on a whole level. It hands back the same level when
 * nothing is out, clamps out-of-bounds rooms and level fields, and refuses a level of more than
 * 2000 boxes.
 */
#include "cubrik/doc/Bounds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Helpers.h"

namespace cubrik {
namespace {

RoomRef roomAt(const std::string& id, int x = 0) {
    return std::make_shared<const Room>(test::box(id, id, x, 0, 0, 40, 40, 40));
}

// n rooms named r0, r1...
BlockoutRef level(int n) {
    // Rooms are 40 wide and placed 40 apart along x, so they touch in a row.
    auto b = std::make_shared<Blockout>();
    b->name = "Test";
    for (int i = 0; i < n; ++i) b->rooms.push_back(roomAt("r" + std::to_string(i), i * 40));
    return b;
}

BlockoutRef withRoom(const BlockoutRef& b, std::size_t i, RoomRef r) {
    // The copy shares every room pointer with b. Only index i is replaced, and the room is
    // appended when i is at or past the end.
    auto n = std::make_shared<Blockout>(*b);
    if (i < n->rooms.size()) n->rooms[i] = std::move(r);
    else n->rooms.push_back(std::move(r));
    return n;
}

struct RoomCase {
    const char* what;
    void (*edit)(Room&);
    void (*expect)(const Room&);
};

TEST(Bounds, BringsRoomsWithin) {
    // Worked limits: x 1,000,000 becomes 30000 and z -40000 becomes -30000. Width 0 becomes 1, and
    // depth 90000 becomes 30000. Turns are reduced by whole circles keeping their sign, so 370
    // becomes 10 and -725 becomes -5. A NaN turn becomes 0, two sides become three, and a
    // 70-character name is cut to 60.
    const RoomCase cases[] = {
        {"far x", [](Room& r) { r.x = 1'000'000; }, [](const Room& r) { EXPECT_EQ(r.x, 30000); }},
        {"far -z", [](Room& r) { r.z = -40000; }, [](const Room& r) { EXPECT_EQ(r.z, -30000); }},
        {"zero width", [](Room& r) { r.w = 0; }, [](const Room& r) { EXPECT_EQ(r.w, 1); }},
        {"huge depth", [](Room& r) { r.d = 90000; }, [](const Room& r) { EXPECT_EQ(r.d, 30000); }},
        {"turn past 360", [](Room& r) { r.rot = std::array<double, 3>{370, -725, 10}; },
         [](const Room& r) { EXPECT_EQ(*r.rot, (std::array<double, 3>{10, -5, 10})); }},
        {"NaN turn", [](Room& r) { r.rot = std::array<double, 3>{NAN, 0, 0}; },
         [](const Room& r) { EXPECT_EQ((*r.rot)[0], 0); }},
        {"two sides", [](Room& r) { r.sideCount = 2; }, [](const Room& r) { EXPECT_EQ(*r.sideCount, 3); }},
        {"long name", [](Room& r) { r.name = std::string(70, 'n'); },
         [](const Room& r) { EXPECT_EQ(r.name.size(), 60u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Room r = *roomAt("a");
        c.edit(r);
        // Each edit must take the room out of bounds, and the clamped copy must be back in.
        EXPECT_FALSE(isInBounds(r));
        Room in = inBounds(r);
        c.expect(in);
        EXPECT_TRUE(isInBounds(in));
    }
}

// Position and sizes alone: what the tools check before they make an edit.
TEST(Bounds, PlaceOfARoom) {
    // Each case gives a room, whether its place is within bounds, and its x, y, z, w, h, d after
    // clamping. -30000 and 30000 are still within, while -30001 and 40000 are pulled back to the
    // edge. Width 0 rises to 1, and depth 30001 falls to 30000.
    struct Case {
        Room room;
        bool in;
        std::array<int, 6> kept;
    } cases[] = {
        {test::box("a", "a", -30000, 0, 30000, 1, 30000, 5), true, {-30000, 0, 30000, 1, 30000, 5}},
        {test::box("a", "a", -30001, 0, 0, 1, 1, 1), false, {-30000, 0, 0, 1, 1, 1}},
        {test::box("a", "a", 0, 40000, 0, 0, 1, 1), false, {0, 30000, 0, 1, 1, 1}},
        {test::box("a", "a", 0, 0, 0, 1, 1, 30001), false, {0, 0, 0, 1, 1, 30000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeInBounds(c.room), c.in);
        EXPECT_EQ(isInBounds(c.room), c.in);
        const Room in = inBounds(c.room);
        EXPECT_EQ((std::array<int, 6>{in.x, in.y, in.z, in.w, in.h, in.d}), c.kept);
    }
    // A turn out of bounds leaves the place within them.
    Room turned = test::box("a", "a", 0, 0, 0, 1, 1, 1);
    // A 400-degree turn puts the room out of bounds while placeInBounds still accepts it.
    turned.rot = std::array<double, 3>{400, 0, 0};
    EXPECT_TRUE(placeInBounds(turned));
    EXPECT_FALSE(isInBounds(turned));
}

TEST(Bounds, SharesWhatIsWithinAndRefusesTheTwoThousandFirstBox) {
    // A level already within bounds comes back as the very same pointer.
    auto ok = level(3);
    EXPECT_EQ(*keepInBounds(ok), ok);

    auto far = withRoom(ok, 1, roomAt("r1", 90000));
    // Only room 1 is clamped; room 0 keeps its pointer.
    auto kept = keepInBounds(far, ok.get());
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)->rooms[1]->x, 30000);
    EXPECT_EQ((*kept)->rooms[0], ok->rooms[0]);

    auto full = level(2000);
    EXPECT_TRUE(keepInBounds(full));
    // Index 2000 equals the size, so withRoom appends a 2001st room.
    auto over = withRoom(full, 2000, roomAt("one more"));
    auto refused = keepInBounds(over);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), "A level holds up to 2000 boxes.");
}

TEST(Bounds, KeepsLevelValuesTheReaderAccepts) {
    auto b = std::make_shared<Blockout>(*level(1));
    // Level fields are clamped too: light 1.5 becomes 1, maxSegment 400 becomes 300, and a
    // 40-character name is cut to 35.
    b->light = 1.5;
    b->maxSegment = 400;
    b->name = std::string(40, 'L');
    auto in = *keepInBounds(b);
    EXPECT_EQ(in->light, 1);
    EXPECT_EQ(in->maxSegment, 300);
    EXPECT_EQ(in->name.size(), 35u);
}

}  // namespace
}  // namespace cubrik
