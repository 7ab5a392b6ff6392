#include "cubrik/game/GameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <tuple>

#include "Levels.h"

namespace cubrik {
namespace {

using test::bentPair;
using test::boxCorners;
using test::levelOf;

constexpr double TICK = 1.0 / 65536;

TEST(GameView, NormalIsUnitAndZeroForCornersInALine) {
    EXPECT_EQ(normal({0, 0, 0}, {2, 0, 0}, {2, 3, 0}), (V3{0, 0, 1}));
    EXPECT_EQ(normal({0, 0, 0}, {0, 2, 0}, {3, 2, 0}), (V3{0, 0, -1}));
    EXPECT_EQ(normal({0, 0, 0}, {1, 1, 1}, {3, 3, 3}), V3{});
    EXPECT_EQ(normal({5, 5, 5}, {5, 5, 5}, {1, 0, 0}), V3{});
}

TEST(GameView, SplitTrianglesAndNames) {
    EXPECT_EQ(splitTriangles(Split::Quad), splitTriangles(Split::Diagonal02));
    EXPECT_EQ(splitTriangles(Split::Diagonal13), (TrianglePlaces{{{0, 1, 3}, {1, 2, 3}}}));
    EXPECT_EQ(splitName(Split::Quad), "quad");
    EXPECT_EQ(splitName(Split::Diagonal02), "02");
    EXPECT_EQ(splitName(Split::Diagonal13), "13");
    EXPECT_EQ(flipped(Split::Diagonal02), Split::Diagonal13);
    EXPECT_EQ(flipped(Split::Quad), Split::Quad);
}

// The front side of a cube of 20 (facing -z, the segment behind it at z > 0), in its corner
// order, with the corner at place 3 moved `lift` along z (plus: into the segment).
std::array<V3, 4> frontSide(double lift) {
    return {V3{0, 20, 0}, V3{0, 0, 0}, V3{20, 0, 0}, V3{20, 20, lift}};
}

TEST(GameView, GameSplitOfOneSide) {
    struct Case {
        const char* name;
        std::array<V3, 4> corners;
        std::array<int, 4> verts;
        bool opening;
        Split want;
    };
    const std::array<int, 4> inOrder = {0, 1, 2, 3};
    const double in3 = 197 * TICK, in4 = 262 * TICK;  // 0.003 and 0.004 units
    const Case cases[] = {
        {"flat", frontSide(0), inOrder, false, Split::Quad},
        {"0.003 off flat is whole", frontSide(in3), inOrder, false, Split::Quad},
        {"0.003 off flat is whole, opening", frontSide(-in3), inOrder, true, Split::Quad},
        {"FLAT exactly is whole", frontSide(250 * TICK), inOrder, false, Split::Quad},
        {"0.004 into the segment folds along 0-2", frontSide(in4), inOrder, false,
         Split::Diagonal02},
        {"0.004 out of the segment folds along 1-3", frontSide(-in4), inOrder, false,
         Split::Diagonal13},
        {"closed: numbers do not matter", frontSide(-in4), {9, 3, 4, 1}, false,
         Split::Diagonal13},
        {"opening: lowest vertex at place 0", frontSide(-in4), inOrder, true, Split::Diagonal02},
        {"opening: lowest vertex at place 1", frontSide(in4), {5, 1, 7, 9}, true,
         Split::Diagonal13},
        {"opening: lowest vertex at place 2", frontSide(-in4), {5, 6, 2, 9}, true,
         Split::Diagonal02},
        {"opening: lowest vertex at place 3", frontSide(in4), {5, 6, 7, 0}, true,
         Split::Diagonal13},
        {"flat measured from the three lowest-numbered corners",
         {V3{0, 20, 0}, V3{0, 0, in3}, V3{20, 0, 0}, V3{20, 20, 0}}, {3, 2, 1, 0}, false,
         Split::Quad},
        // An arrowhead whose corner at place 1 all but lies on the diagonal 0-2: 0.01 off the
        // plane of its thin triangle, but far less than 1/65536 off its wide one.
        {"fold too small to measure from one triangle",
         {V3{0, 0, 0}, V3{10, TICK, 0}, V3{20, 0, 0}, V3{10, 20, 655 * TICK}}, inOrder, false,
         Split::Quad},
        {"same arrowhead, deeper",
         {V3{0, 0, 0}, V3{10, 5, 0}, V3{20, 0, 0}, V3{10, 20, 655 * TICK}}, inOrder, false,
         Split::Diagonal13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitName(gameSplit(c.corners, c.verts, c.opening)), splitName(c.want));
    }
}

TEST(GameView, PlainBoxesAreWholeAndDoNotBendIn) {
    Level l = levelOf({boxCorners({0, 0, 0}, {20, 20, 20}), boxCorners({20, 0, 0}, {40, 20, 20}),
                       boxCorners({0, 20, 0}, {20, 60, 20})});
    ASSERT_EQ(l.segments[0].sides[2].child, 1);
    ASSERT_EQ(l.segments[0].sides[1].child, 2);
    std::vector<SideSplits> splits = splitsOf(l);
    ASSERT_EQ(splits.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        for (Split x : splits[s]) EXPECT_EQ(x, Split::Quad);
        EXPECT_TRUE(inwardEdges(l, s, splits).empty());
    }
}

TEST(GameView, TrianglesFollowTheSplits) {
    Level l = levelOf({boxCorners({0, 0, 0}, {20, 20, 20})});
    std::vector<SideSplits> splits = splitsOf(l);
    std::array<GameTriangle, 12> whole = trianglesOf(l, 0);
    // The left side, kept whole, is drawn as "02": corners 7, 6, 2 and 7, 2, 3.
    EXPECT_EQ(whole[0].side, 0);
    EXPECT_EQ(whole[0].corners, (std::array<V3, 3>{V3{0, 20, 20}, V3{0, 0, 20}, V3{0, 0, 0}}));
    EXPECT_EQ(whole[1].corners, (std::array<V3, 3>{V3{0, 20, 20}, V3{0, 0, 0}, V3{0, 20, 0}}));
    EXPECT_EQ(whole[11].side, 5);

    splits[0][0] = Split::Diagonal13;
    std::array<GameTriangle, 12> split = trianglesOf(l, 0, splits);
    EXPECT_EQ(split[0].corners, (std::array<V3, 3>{V3{0, 20, 20}, V3{0, 0, 20}, V3{0, 20, 0}}));
    EXPECT_EQ(split[1].corners, (std::array<V3, 3>{V3{0, 0, 20}, V3{0, 0, 0}, V3{0, 20, 0}}));
    for (int i = 2; i < 12; ++i) EXPECT_EQ(split[i].corners, whole[i].corners) << i;

    // Every triangle's normal faces into the segment.
    for (const GameTriangle& t : whole) {
        V3 n = normal(t.corners[0], t.corners[1], t.corners[2]);
        EXPECT_GT(dot(n, V3{10, 10, 10} - t.corners[0]), 9.99) << t.side;
    }
}

// Vertices a and b trade numbers.
Level swapped(const Level& l, int a, int b) {
    Level out = l;
    std::swap(out.vertices[a], out.vertices[b]);
    for (Segment& s : out.segments)
        for (int& v : s.verts) v = v == a ? b : v == b ? a : v;
    return out;
}

// The two corners that a side's two triangles share.
std::vector<V3> diagonalOf(const Level& l, int segment, int side) {
    std::array<GameTriangle, 12> t = trianglesOf(l, segment);
    std::vector<V3> out;
    for (const V3& p : t[2 * side].corners)
        for (const V3& q : t[2 * side + 1].corners)
            if (p == q) out.push_back(p);
    return out;
}

TEST(GameView, SharedSideIsSplitAlongOneDiagonalFromBothSegments) {
    // A cube and, behind it, a cube turned a quarter about z, so that the shared side reads
    // (4, 5, 6, 7) from the first and (6, 5, 4, 7) from the second, by the first's corners.
    // One corner of it is pushed back, out of flat.
    std::array<V3, 8> a = boxCorners({0, 0, 0}, {20, 20, 20});
    a[7].z += 2;
    std::array<V3, 8> b;
    const int frontOfB[4] = {7, 4, 5, 6};  // the first's corner under b's corners 0 to 3
    for (int c = 0; c < 4; ++c) {
        b[c] = a[frontOfB[c]];
        b[c + 4] = boxCorners({0, 0, 20}, {20, 20, 40})[frontOfB[c]];
    }
    Level l = levelOf({a, b});
    ASSERT_EQ(l.segments[0].sides[4].child, 1);
    ASSERT_EQ(l.segments[1].sides[5].child, 0);

    struct Case {
        int lowest;  // the first's corner that has the side's lowest vertex number
        Split first, second;
    };
    const Case cases[] = {
        {4, Split::Diagonal02, Split::Diagonal02},
        {5, Split::Diagonal13, Split::Diagonal13},
        {6, Split::Diagonal02, Split::Diagonal02},
        {7, Split::Diagonal13, Split::Diagonal13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowest);
        // Vertices 4 to 7 are the first's corners 4 to 7; trading numbers with 4 makes the
        // wanted one the lowest.
        Level n = swapped(l, 4, c.lowest);
        std::vector<SideSplits> splits = splitsOf(n);
        EXPECT_EQ(splits[0][4], c.first);
        EXPECT_EQ(splits[1][5], c.second);
        std::vector<V3> mine = diagonalOf(n, 0, 4), theirs = diagonalOf(n, 1, 5);
        ASSERT_EQ(mine.size(), 2u);
        auto before = [](V3 p, V3 q) { return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z); };
        std::sort(mine.begin(), mine.end(), before);
        std::sort(theirs.begin(), theirs.end(), before);
        EXPECT_EQ(mine, theirs);
    }
}

TEST(GameView, InwardEdgeOfABentPair) {
    Level l = bentPair();
    std::vector<SideSplits> splits = splitsOf(l);
    EXPECT_TRUE(inwardEdges(l, 0, splits).empty());
    std::vector<InwardEdge> bent = inwardEdges(l, 1, splits);
    ASSERT_EQ(bent.size(), 1u);
    EXPECT_EQ(bent[0].sideA, 3);  // the second's bottom against the shared side
    EXPECT_EQ(bent[0].sideB, 5);
    EXPECT_GT(bent[0].depth, 1.0);
    EXPECT_TRUE(inwardEdges(l, 1, splits, bent[0].depth).empty());

    // The other diagonal folds the shared side the other way: nothing bends in.
    splits[0][4] = flipped(splits[0][4]);
    splits[1][5] = flipped(splits[1][5]);
    EXPECT_TRUE(inwardEdges(l, 0, splits).empty());
    EXPECT_TRUE(inwardEdges(l, 1, splits).empty());
}

TEST(GameView, SlackBelowZeroListsEveryEdgeOfACube) {
    // Each of the twelve edges is seen once between two triangles; a whole side's diagonal
    // lies within the side and is never listed.
    Level l = levelOf({boxCorners({0, 0, 0}, {20, 20, 20})});
    std::vector<InwardEdge> all = inwardEdges(l, 0, splitsOf(l), -100);
    ASSERT_EQ(all.size(), 12u);
    for (const InwardEdge& e : all) {
        EXPECT_NE(e.sideA, e.sideB);
        EXPECT_DOUBLE_EQ(e.depth, -20);
    }
}

}  // namespace
}  // namespace cubrik
