#include "cubrik/view/KeepClear.h"

#include <gtest/gtest.h>

using namespace cubrik::view;

TEST(KeepClear, APanelWantedOnTheTriadEndsUpBesideIt) {
    Rect triad{20, 560, 130, 130};  // bottom left of a 1000 × 700 view
    Point at = keepClear(1000, 700, 200, 80, {30, 580}, {triad});
    Rect me{at.x, at.y, 200, 80};
    Rect grown{triad.x - 8, triad.y - 8, triad.w + 16, triad.h + 16};
    EXPECT_FALSE(overlap(me, grown));
    EXPECT_GE(at.x, EDGE_MARGIN);
    EXPECT_GE(at.y, EDGE_MARGIN);
    EXPECT_LE(me.right(), 1000 - EDGE_MARGIN);
    EXPECT_LE(me.bottom(), 700 - EDGE_MARGIN);
    // Above it is nearer than right of it here; left of it is past the margin.
    EXPECT_EQ(at, (Point{30, triad.y - 8 - 80}));
}

TEST(KeepClear, KeepsWithinTheMarginsAndLeavesAClearPlaceAlone) {
    EXPECT_EQ(keepClear(1000, 700, 100, 50, {-40, 900}, {}), (Point{12, 700 - 12 - 50}));
    EXPECT_EQ(keepClear(1000, 700, 100, 50, {300, 300}, {{600, 300, 50, 50}}), (Point{300, 300}));
}

TEST(KeepClear, StopsWhenNoPlaceBesideFits) {
    // A panel as wide as the view can go neither left nor right of one that covers the middle.
    Point at = keepClear(400, 300, 376, 100, {12, 100}, {{0, 0, 400, 300}});
    EXPECT_EQ(at, (Point{12, 100}));
}
