#include <gtest/gtest.h>

#include "Printers.h"
#include "RoomMaker.h"
#include "cubrik/builder/Cage.h"
#include "cubrik/builder/TightCages.h"

namespace cubrik {
namespace {

// Clear space is the union of the rooms; the blocked parts of a box are what is left of it
// without them, in the order the subtraction leaves them.
struct Space {
    std::vector<Span> rooms;

    std::vector<Span> blocked(const Span& box) const {
        std::vector<Span> left{box};
        for (const Span& r : rooms) subtractFrom(left, r);
        return left;
    }
    BlockedParts blockedTest() const {
        return [this](const Span& s) { return blocked(s); };
    }
    FreeTest freeTest() const {
        return [this](const Span& s) { return blocked(s).empty(); };
    }
};

const Span ROOM{{0, 0, 0}, {100, 60, 100}};

Room turned45At(int x, int y, int z, Shape shape = Shape::Box) {
    Room r = test::solidAt(shape, 20, 20, 20, {0, 45, 0});
    r.x = x, r.y = y, r.z = z;
    return r;
}

std::vector<TightCage> withPer(std::initializer_list<Span> cages, std::initializer_list<int> pers) {
    std::vector<TightCage> out;
    for (const Span& c : cages)
        for (int per : pers) out.push_back({c, per});
    return out;
}

TEST(TightCages, CutBackAtTheFloorThenGrownSnugAllTheWayAndSmall) {
    Space space{{ROOM}};
    struct Case {
        const char* what;
        int y;
        std::optional<Span> least;
        std::vector<TightCage> cages;
    };
    const Case cases[] = {
        {"resting on the floor", 0, Span{{34, 0, 34}, {66, 21, 66}},
         withPer({{{14, 0, 14}, {86, 41, 86}}, ROOM, {{24, 0, 24}, {76, 31, 76}}, {{34, 0, 34}, {66, 21, 66}},
                  {{29, 0, 29}, {71, 26, 71}}, {{19, 0, 19}, {81, 36, 81}}, {{32, 0, 32}, {68, 23, 68}}},
                 {2, 3, 1})},
        {"through the floor", -5, Span{{34, 0, 34}, {66, 16, 66}},
         withPer({{{14, 0, 14}, {86, 36, 86}}, ROOM, {{24, 0, 24}, {76, 26, 76}}, {{34, 0, 34}, {66, 16, 66}},
                  {{29, 0, 29}, {71, 21, 71}}, {{19, 0, 19}, {81, 31, 81}}, {{32, 0, 32}, {68, 18, 68}}},
                 {2, 3, 1})},
        // No cut short of the middle clears the floor.
        {"middle on the floor", -10, std::nullopt, {}},
        {"all below the floor", -30, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room solid = turned45At(40, c.y, 40);
        EXPECT_EQ(throughWalls(solid, space.blockedTest()), c.least);
        EXPECT_EQ(tightCages(solid, space.freeTest(), space.blockedTest()), c.cages);
    }
}

TEST(TightCages, ASphereTriesMorePiecesFirst) {
    Space space{{ROOM}};
    auto cages =
        tightCages(turned45At(40, 0, 40, Shape::Sphere), space.freeTest(), space.blockedTest());
    EXPECT_EQ(cages,
              withPer({{{14, 0, 14}, {86, 41, 86}}, ROOM, {{24, 0, 24}, {76, 31, 76}}, {{34, 0, 34}, {66, 21, 66}},
                  {{29, 0, 29}, {71, 26, 71}}, {{19, 0, 19}, {81, 36, 81}}, {{32, 0, 32}, {68, 23, 68}}},
                      {4, 3, 2, 1}));
}

TEST(TightCages, NoneThroughAThinWallIntoSpaceBeyond) {
    // Another room under the floor, past a wall 2 thick: the solid would run into it.
    Space space{{ROOM, {{0, -40, 0}, {100, -2, 100}}}};
    Room solid = turned45At(40, -5, 40);
    EXPECT_EQ(throughWalls(solid, space.blockedTest()), std::nullopt);
    EXPECT_TRUE(tightCages(solid, space.freeTest(), space.blockedTest()).empty());
    // With the room beyond well clear of the solid, the wall is rock like any other.
    Space far{{ROOM, {{0, -40, 0}, {100, -8, 100}}}};
    EXPECT_EQ(throughWalls(solid, far.blockedTest()), (Span{{34, 0, 34}, {66, 16, 66}}));
}

TEST(TightCages, CutsBackOneWallAtATime) {
    // Through the floor and, at a corner, a wall: both cut back.
    Space space{{ROOM}};
    EXPECT_EQ(throughWalls(turned45At(-5, -5, 40), space.blockedTest()),
              (Span{{0, 0, 34}, {21, 16, 66}}));
}

TEST(TightCages, CutsTheWayThatLosesNoSpaceInUse) {
    // A wall at z 58, the space split at x 63, so the first blocked part is the reach's corner
    // past both. Cutting at x 63 loses less but cuts off space the solid's corner is in.
    Space space{{{{0, 0, 0}, {63, 60, 58}}, {{63, 0, 0}, {100, 60, 58}}}};
    Room solid = turned45At(40, 20, 40);
    EXPECT_EQ(throughWalls(solid, space.blockedTest()), (Span{{34, 19, 34}, {66, 41, 58}}));
}

TEST(TightCages, CutsTheWayThatLosesLeastOfTheBox) {
    // A solid 30 deep turned 30 degrees reaches x 32..68 and z 31..69; a rock column stands in
    // the corner past x 67 and z 68. Both cuts take a unit off, and the one at z takes less.
    Space space{{{{0, 0, 0}, {67, 60, 100}}, {{67, 0, 0}, {100, 60, 68}}}};
    Room solid = test::solidAt(Shape::Box, 20, 20, 30, {0, 30, 0});
    solid.x = 40, solid.y = 20, solid.z = 35;
    ASSERT_EQ(reachOf(solid), (Span{{32, 19, 31}, {68, 41, 69}}));
    EXPECT_EQ(throughWalls(solid, space.blockedTest()), (Span{{32, 19, 31}, {68, 41, 68}}));
}

TEST(TightCages, DefaultBlockedTestTakesTheWholeBox) {
    Space space{{ROOM}};
    // Clear of the floor: the reach is free, and the cages are as with the full test.
    Room above = turned45At(40, 2, 40);
    EXPECT_EQ(tightCages(above, space.freeTest()),
              tightCages(above, space.freeTest(), space.blockedTest()));
    EXPECT_EQ(tightCages(above, space.freeTest()).front().cage, (Span{{14, 0, 14}, {86, 43, 86}}));
    // Through the floor there is nothing to cut back to.
    EXPECT_TRUE(tightCages(turned45At(40, -5, 40), space.freeTest()).empty());
}

TEST(TightCages, FreeTestBoundsTheGrowth) {
    Space space{{ROOM}};
    Room solid = turned45At(40, 0, 40);
    auto notPastX70 = [&](const Span& s) { return space.blocked(s).empty() && s.hi.x <= 70; };
    auto cages = tightCages(solid, notPastX70, space.blockedTest());
    ASSERT_EQ(cages.size(), 21u);
    EXPECT_EQ(cages[0].cage, (Span{{14, 0, 14}, {70, 41, 86}}));
    EXPECT_EQ(cages[3].cage, (Span{{0, 0, 0}, {70, 60, 100}}));
    EXPECT_EQ(cages[6].cage, (Span{{24, 0, 24}, {70, 31, 76}}));
    EXPECT_EQ(cages[9].cage, (Span{{34, 0, 34}, {66, 21, 66}}));
    // A least that is not free gives nothing.
    EXPECT_TRUE(tightCages(
                    solid, [](const Span&) { return false; }, space.blockedTest())
                    .empty());
}

}  // namespace
}  // namespace cubrik
