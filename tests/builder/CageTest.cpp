/*
 * Checks how the builder boxes in a turned solid, using a 20-unit cube turned 45 degrees about y.
 * cageOf widens the turned box's extent by a margin and rounds it out to whole units, and reachOf
 * of a shaped solid must equal that of the box at the same place and turn. meetsTurned is asked
 * twice for every case, once with the room and once with its frame, and both answers must match.
 * The cases include boxes that only touch the solid, dip less than a shrink into it, or have
 * almost no depth.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "RoomMaker.h"
#include "cubrik/builder/Cage.h"

namespace cubrik {
namespace {

// 20 x 20 x 20 turned 45 degrees about y: its square's corners are 10 sqrt 2 from its middle.
Room turned45At(int x, int y, int z) {
    Room r = test::solidAt(Shape::Box, 20, 20, 20, {0, 45, 0});
    // solidAt always puts the solid's low corner at the origin, so the place is set here
    // afterwards.
    r.x = x, r.y = y, r.z = z;
    return r;
}

// The diamond spans 35.86 to 64.14 in x and z. A margin of 15 gives 20.86 and 79.14, which round
// out to 20 and 80. With no margin they round to 35 and 65. The reach here is one unit wider than
// the zero-margin cage on every axis.
TEST(Cage, MarginAndReachOutToWholeUnits) {
    EXPECT_EQ(cageOf(turned45At(40, 20, 40), 15), (Span{{20, 5, 20}, {80, 55, 80}}));
    EXPECT_EQ(cageOf(turned45At(40, 20, 40), 0), (Span{{35, 20, 35}, {65, 40, 65}}));
    EXPECT_EQ(reachOf(turned45At(40, 0, 40)), (Span{{34, -1, 34}, {66, 21, 66}}));
    // A shape's reach is its box's: the cage must hold the box the fill is built from.
    Room ball = turned45At(40, 0, 40);
    ball.shape = Shape::Sphere;
    EXPECT_EQ(reachOf(ball), reachOf(turned45At(40, 0, 40)));
}

TEST(Cage, MeetsTurnedSeparatesOnEveryWay) {
    Room diamond = turned45At(40, 0, 40);  // corners at (35.86, 50), (50, 35.86), ... in x, z
    Room tilted = test::solidAt(Shape::Box, 20, 20, 20, {45, 45, 0});  // middle (10, 10, 10)
    struct Case {
        const char* what;
        // These are references to diamond and tilted, which outlive the array.
        const Room& solid;
        Span box;
        bool meets;
    };
    // Touching, lying within the shrink, sitting on a corner's tip at 50 + 10 sqrt 2, or being
    // almost flat all count as not meeting. Only a real overlap counts.
    const Case cases[] = {
        {"inside", diamond, {{45, 5, 45}, {55, 15, 55}}, true},
        {"room around it", diamond, {{0, 0, 0}, {100, 60, 100}}, true},
        {"in its reach, past a slanted face", diamond, {{34, 0, 34}, {40, 20, 40}}, false},
        {"over a slanted face", diamond, {{34, 0, 34}, {45, 20, 45}}, true},
        {"on its top", diamond, {{40, 20, 40}, {60, 30, 60}}, false},
        {"0.005 into its top: within the shrink", diamond, {{40, 19.995, 40}, {60, 30, 60}}, false},
        {"1 into its top", diamond, {{40, 19, 40}, {60, 30, 60}}, true},
        {"on a corner's tip", diamond, {{64.142135623730951, 0, 45}, {70, 20, 55}}, false},
        {"flat", diamond, {{45, 5, 45}, {55, 5.015, 55}}, false},
        {"only an edge-edge way sets them apart", tilted, {{7, 17, 25}, {13, 20, 28}}, false},
        {"touching along edges", tilted, {{7, 17, 23}, {13, 20, 26}}, false},
        {"moved in across those edges", tilted, {{7, 16, 23}, {13, 19, 26}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame overload must give the same answer as the room overload for every case.
        EXPECT_EQ(meetsTurned(c.solid, c.box), c.meets);
        EXPECT_EQ(meetsTurned(frameOf(c.solid), c.box), c.meets);
    }
}

}  // namespace
}  // namespace cubrik
