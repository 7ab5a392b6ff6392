#include "cubrik/game/SettleSplits.h"

#include <gtest/gtest.h>

#include "Levels.h"
#include "cubrik/game/GameView.h"

namespace cubrik {
namespace {

using test::bentPair;
using test::boxCorners;
using test::levelOf;

bool sameNumbering(const Level& a, const Level& b) {
    if (a.vertices.size() != b.vertices.size() || a.segments.size() != b.segments.size())
        return false;
    for (std::size_t v = 0; v < a.vertices.size(); ++v)
        if (a.vertices[v].x != b.vertices[v].x || a.vertices[v].y != b.vertices[v].y ||
            a.vertices[v].z != b.vertices[v].z)
            return false;
    for (std::size_t s = 0; s < a.segments.size(); ++s)
        if (a.segments[s].verts != b.segments[s].verts) return false;
    return true;
}

TEST(SettleSplits, PlainBoxesComeBackUnchanged) {
    Level l = levelOf({boxCorners({0, 0, 0}, {20, 20, 20}), boxCorners({20, 0, 0}, {40, 20, 20}),
                       boxCorners({20, 20, 0}, {40, 40, 20})});
    l.segments[1].light = 1234;
    Settled s = settleSplits(l);
    EXPECT_EQ(s.bent, 0);
    EXPECT_TRUE(sameNumbering(s.level, l));
    EXPECT_EQ(s.level.segments[1].light, 1234);
}

TEST(SettleSplits, NumbersTheOtherDiagonalFirstToStopABend) {
    const Level l = bentPair();
    ASSERT_FALSE(inwardEdges(l, 1, splitsOf(l)).empty());

    Settled s = settleSplits(l);
    EXPECT_EQ(s.bent, 0);
    // Vertex 5, an end of the diagonal that folds the shared side outward for both segments,
    // now comes before 4; nothing else moved.
    Level want = l;
    std::swap(want.vertices[4], want.vertices[5]);
    for (Segment& seg : want.segments)
        for (int& v : seg.verts) v = v == 4 ? 5 : v == 5 ? 4 : v;
    EXPECT_TRUE(sameNumbering(s.level, want));

    std::vector<SideSplits> splits = splitsOf(s.level);
    EXPECT_EQ(splits[0][4], Split::Diagonal13);
    EXPECT_TRUE(inwardEdges(s.level, 0, splits).empty());
    EXPECT_TRUE(inwardEdges(s.level, 1, splits).empty());
    EXPECT_TRUE(settleSplits(s.level).bent == 0);
}

TEST(SettleSplits, CountsWhatNoNumberingCanMend) {
    // A lone segment with a corner pushed in past its middle bends in on its closed sides,
    // which no numbering changes.
    std::array<V3, 8> c = boxCorners({0, 0, 0}, {20, 20, 20});
    c[0] = {4, 4, 16};
    Level l = levelOf({c, boxCorners({0, 0, 20}, {20, 20, 40})});
    ASSERT_FALSE(inwardEdges(l, 0, splitsOf(l)).empty());
    Settled s = settleSplits(l);
    EXPECT_EQ(s.bent, 1);
    EXPECT_TRUE(sameNumbering(s.level, l));
}

}  // namespace
}  // namespace cubrik
