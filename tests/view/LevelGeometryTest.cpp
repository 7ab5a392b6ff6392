#include "cubrik/view/LevelGeometry.h"

#include <gtest/gtest.h>

#include "cubrik/builder/Segments.h"
#include "Rooms.h"

using namespace cubrik;
using namespace cubrik::view;
using namespace cubrik::view::test;

TEST(LevelGeometry, OneRoomHasSixSidesTwelveOutlineEdgesAndTwelveCubeEdges) {
    auto b = blockout({room("a", 0, 0, 0, 100, 40, 60)});
    auto g = levelGeometry(b, *segmentsOf(b));
    EXPECT_EQ(g->sideCount, 6u);
    EXPECT_EQ(g->outline.size(), 12u);
    EXPECT_EQ(g->cubes.size(), 12u);
    ASSERT_EQ(g->shells.size(), 1u);
    const auto& shell = g->shells.begin()->second;
    EXPECT_EQ(shell.size(), 6u);
    // The shell faces out of the room.
    V3 mid{50, 20, -30};
    for (const ShellSide& s : shell) EXPECT_GT(dot(s.normal, s.at[0] - mid), 0);
    // Rock: floor 14, walls 1, ceiling 263.
    EXPECT_EQ(g->sides.at(14).size(), 2u);
    EXPECT_EQ(g->sides.at(1).size(), 8u);
    EXPECT_EQ(g->sides.at(263).size(), 2u);
}

TEST(LevelGeometry, FlatSeamsAreNoOutline) {
    // Two rooms end to end: one long box outlined by 12 edges, its seam not outlined.
    auto b = blockout({room("a", 0, 0, 0, 100, 40, 60), room("b", 100, 0, 0, 100, 40, 60)});
    auto g = levelGeometry(b, *segmentsOf(b));
    EXPECT_EQ(g->cubes.size(), 20u);
    EXPECT_EQ(g->outline.size(), 12u);  // the long edges run on across the seam as one
    for (const Line& l : g->outline) EXPECT_FALSE(l[0].x == 100 && l[1].x == 100);
}

TEST(LevelGeometry, SolidsGetTheSidesAgainstThemAsTheirShell) {
    auto b = blockout({room("a", 0, 0, 0, 100, 100, 100), room("s", 40, 0, 40, 20, 50, 20, true)});
    auto g = levelGeometry(b, *segmentsOf(b));
    const Room* solid = b->rooms[1].get();
    ASSERT_TRUE(g->shells.count(solid));
    V3 mid{50, 25, -50};
    EXPECT_EQ(g->shells.at(solid).size(), 5u);  // four sides and the top
    for (const ShellSide& s : g->shells.at(solid)) EXPECT_GT(dot(s.normal, s.at[0] - mid), 0);
}

TEST(LevelGeometry, QuadsFoldOutwardOnly) {
    // Corner 3 stands out: the 0-2 diagonal would fold against the outward way.
    std::array<V3, 4> q{V3{0, 0, 0}, V3{10, 0, 0}, V3{10, 10, 0}, V3{0, 10, 3}};
    std::array<std::array<int, 3>, 2> which;
    auto t = splitQuad(q, {0, 0, 1}, &which);
    for (const auto& tri : t) EXPECT_GT(cross(tri[1] - tri[0], tri[2] - tri[0]).z, 0);
    EXPECT_NE(which[0], (std::array<int, 3>{0, 1, 2}));
    auto flat = splitQuad({V3{0, 0, 0}, V3{10, 0, 0}, V3{10, 10, 0}, V3{0, 10, 0}}, {0, 0, -1}, &which);
    EXPECT_EQ(which[0], (std::array<int, 3>{0, 2, 1}));
    EXPECT_LT(cross(flat[0][1] - flat[0][0], flat[0][2] - flat[0][0]).z, 0);
}
