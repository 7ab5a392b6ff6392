#include <gtest/gtest.h>

#include <cmath>

#include "RoomMaker.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

using Cuts = std::vector<double>;

TEST(CageCuts, EvenCutsSnapToNearPlacesAndLeaveNoThinStrips) {
    struct Case {
        const char* what;
        double lo, hi;
        int per;
        Cuts snaps, want;
    };
    const Case cases[] = {
        {"even", 0, 60, 3, {}, {0, 20, 40, 60}},
        {"snapped", 0, 60, 3, {18}, {0, 18, 40, 60}},
        {"first of equally near", 0, 60, 3, {18, 22}, {0, 18, 40, 60}},
        {"too far to snap", 0, 60, 3, {27}, {0, 20, 40, 60}},
        {"snaps within a third of a piece, not past it", 0, 60, 3, {26, 46.7}, {0, 26, 40, 60}},
        {"ends and places outside don't count", 10, 70, 3, {10, 70, -5, 32}, {10, 32, 50, 70}},
        {"rounded, halves up", 0, 41, 2, {}, {0, 21, 41}},
        // Pieces of 11 / 3: cuts 4 and 7 snap to 5.2 and 5.8, too near each other.
        {"a cut near the last is dropped", 0, 11, 3, {5.2, 5.8}, {0, 5.2, 11}},
        {"one piece", 0, 11, 1, {5}, {0, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AxisCuts snaps{c.snaps, {}, {}};
        AxisCuts got = evenCuts({{c.lo, 0, 0}, {c.hi, 10, 10}}, c.per, snaps);
        EXPECT_EQ(got[0], c.want);
    }
}

TEST(CageCuts, EvenCutsOfAFirstTightCageSnapToTheSolidsOwnBox) {
    // A 20 x 20 x 20 solid at (40, 0, 40) in its cage (14, 0, 14)-(86, 41, 86); the cage is cut
    // at its ends so far, and snaps to the solid's unturned span after them.
    const Span cage{{14, 0, 14}, {86, 41, 86}};
    const AxisCuts snaps{Cuts{14, 86, 40, 60}, Cuts{0, 41, 0, 20}, Cuts{14, 86, 40, 60}};
    struct Case {
        int per;
        AxisCuts want;
    };
    const Case cases[] = {
        // 50 is as near 40 as 60, and 40 comes first.
        {2, {Cuts{14, 40, 86}, Cuts{0, 20, 41}, Cuts{14, 40, 86}}},
        {3, {Cuts{14, 40, 60, 86}, Cuts{0, 14, 27, 41}, Cuts{14, 40, 60, 86}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per);
        EXPECT_EQ(evenCuts(cage, c.per, snaps), c.want);
    }
}

TEST(CageCuts, CageCutsPlaceTheShapesCutsInProportion) {
    const Span cage{{0, 0, 0}, {100, 60, 80}};
    EXPECT_EQ(cageCuts(cage, test::solidAt(Shape::Box, 20, 20, 20, {0, 45, 0})),
              (AxisCuts{Cuts{0, 100}, Cuts{0, 60}, Cuts{0, 80}}));

    // Cuts at -tan 15 and tan 15 on every own axis; own z runs against the level's x, so they
    // come reversed there and are sorted.
    Room sphere = test::solidAt(Shape::Sphere, 40, 20, 10, {0, 90, 0});
    sphere.sideCount = 12;
    const double u = std::tan(std::acos(-1.0) / 12);
    const double t = (1 - u) / 2;
    AxisCuts got = cageCuts(cage, sphere);
    EXPECT_EQ(got[0], (Cuts{0, fixed(100 * t), fixed(100 * (1 - t)), 100}));
    EXPECT_EQ(got[1], (Cuts{0, fixed(60 * t), fixed(60 * (1 - t)), 60}));

    // A cylinder's cut at its middle, on the two axes across it.
    Room column = test::solidAt(Shape::Cylinder, 20, 20, 20, {0, 30, 0});
    EXPECT_EQ(cageCuts(cage, column), (AxisCuts{Cuts{0, 50, 100}, Cuts{0, 60}, Cuts{0, 40, 80}}));
}

}  // namespace
}  // namespace cubrik
