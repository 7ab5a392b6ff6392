#include "cubrik/builder/Corners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace cubrik {
namespace {

constexpr Span CUBE = {{0, 0, 0}, {20, 20, 20}};
static_assert(cornerAt(CUBE, 0) == V3{20, 20, 0});
static_assert(cornerAt(CUBE, 6) == V3{0, 0, 20});

SegmentBox plain(V3 lo, V3 hi) {
    SegmentBox s;
    s.lo = lo;
    s.hi = hi;
    return s;
}

std::array<V3, 8> cube() { return segmentCorners(plain(CUBE.lo, CUBE.hi)); }

TEST(Corners, SegmentTakesItsOwnCornersWhenItHasThem) {
    SegmentBox s = plain({0, 0, 0}, {20, 20, 20});
    EXPECT_EQ(cornerAt(s, 0), (V3{20, 20, 0}));
    EXPECT_EQ(cornerAt(s, 6), (V3{0, 0, 20}));

    std::array<V3, 8> own = segmentCorners(s);
    own[3] = {1.5, 18, -2};
    s.pts = own;
    EXPECT_EQ(cornerAt(s, 3), (V3{1.5, 18, -2}));
    EXPECT_EQ(segmentCorners(s), own);
}

TEST(Corners, EachSideFacesItsWayOutOfThePlainSegment) {
    // The side's corners sit at the span's end on the side's axis, and its middle is the
    // middle of the span pushed out that way.
    std::array<V3, 8> p = cube();
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        V3 mid;
        for (int c : SIDE_CORNERS[s]) mid = mid + p[c] / 4.0;
        V3 want = {10, 10, 10};
        want[SIDE_AXIS[s].axis] += 10 * SIDE_AXIS[s].dir;
        EXPECT_EQ(mid, want);
    }
}

TEST(Corners, PlainSegmentIsConvexByDefault) { EXPECT_TRUE(convex(cube())); }

TEST(Corners, FaceKeyIgnoresCornerOrderAndSignOfZero) {
    std::array<V3, 8> a = cube();
    std::array<V3, 8> b = a;
    std::reverse(b.begin(), b.end());  // the same points under other numbers
    std::set<std::pair<int, int>> same;
    for (int s = 0; s < 6; ++s)
        for (int t = 0; t < 6; ++t)
            if (faceKey(a, s) == faceKey(b, t)) same.insert({s, t});
    // Corner c becomes corner 7 - c, which turns the cube about y: left and right swap, back
    // and front swap, top and bottom stay.
    EXPECT_EQ(same, (std::set<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 5}, {5, 4}}));

    std::array<V3, 8> negZero = a;
    for (V3& c : negZero)
        if (c.z == 0) c.z = -0.0;
    EXPECT_EQ(faceKey(negZero, 5), faceKey(a, 5));
}

TEST(Corners, FaceMapOfTwoNeighbours) {
    Segments segs = {plain({0, 0, 0}, {20, 20, 20}), plain({20, 0, 0}, {40, 20, 20})};
    FaceMap m = faceMap(segs);
    EXPECT_EQ(m.size(), 11);

    // The right side of the first and the left side of the second share one face.
    EXPECT_EQ(faceKey(segs[0], 2), faceKey(segs[1], 0));
    std::vector<SideRef> shared(m.sidesAt(1, 0).begin(), m.sidesAt(1, 0).end());
    EXPECT_EQ(shared, (std::vector<SideRef>{{0, 2}, {1, 0}}));
    EXPECT_EQ(m.faceOf(0, 2), m.faceOf(1, 0));
    EXPECT_EQ(m.find(faceKey(segs[0], 2)).size(), 2u);

    for (int i = 0; i < 2; ++i)
        for (int s = 0; s < 6; ++s) {
            if ((i == 0 && s == 2) || (i == 1 && s == 0)) continue;
            SCOPED_TRACE(testing::Message() << i << " " << s);
            ASSERT_EQ(m.sidesAt(i, s).size(), 1u);
            EXPECT_EQ(m.sidesAt(i, s)[0], (SideRef{i, s}));
        }

    SegmentBox far = plain({100, 0, 0}, {120, 20, 20});
    EXPECT_TRUE(m.find(faceKey(far, 0)).empty());
}

TEST(Corners, FaceMapListsEverySharerInSegmentThenSideOrder) {
    // A face that three segments claim (a thin slab between two boxes that both touch it on
    // the same face corners) and a bent segment that meets a plain one at its moved corners.
    SegmentBox slab = plain({0, 0, 0}, {20, 20, 0});  // flat: its back and front are one face
    SegmentBox front = plain({0, 0, -20}, {20, 20, 0});
    SegmentBox bent = plain({0, 0, 0}, {20, 20, 20});
    std::array<V3, 8> own = segmentCorners(bent);
    own[4] = {22, 22, 22};
    bent.pts = own;
    SegmentBox right = plain({20, 0, 0}, {40, 20, 20});
    Segments segs = {front, slab, bent, right};
    FaceMap m = faceMap(segs);

    std::vector<SideRef> z0(m.sidesAt(0, 4).begin(), m.sidesAt(0, 4).end());
    EXPECT_EQ(z0, (std::vector<SideRef>{{0, 4}, {1, 4}, {1, 5}, {2, 5}}));
    // The bent segment's right side has a moved corner, so it no longer meets the plain one.
    EXPECT_EQ(m.sidesAt(2, 2).size(), 1u);
    EXPECT_EQ(m.sidesAt(3, 0).size(), 1u);
}

TEST(Corners, EmptyFaceMap) {
    FaceMap m = faceMap({});
    EXPECT_EQ(m.size(), 0);
    EXPECT_TRUE(m.find(faceKey(cube(), 0)).empty());
}

struct ConvexCase {
    const char* name;
    std::vector<std::pair<int, V3>> moved;  // corners moved from the 20-unit cube
    double least;
    bool convex;
};

void PrintTo(const ConvexCase& c, std::ostream* os) { *os << c.name; }

class Convex : public testing::TestWithParam<ConvexCase> {};

TEST_P(Convex, Case) {
    std::array<V3, 8> p = cube();
    for (auto [c, at] : GetParam().moved) p[c] = at;
    EXPECT_EQ(convex(p, GetParam().least), GetParam().convex);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, Convex,
    testing::Values(
        ConvexCase{"plain", {}, 0.01, true},
        // Every off-side corner of the cube is exactly 20 in: the least distance is inclusive.
        ConvexCase{"leastIsInclusive", {}, 20, true},
        ConvexCase{"leastTooFar", {}, 20.001, false},
        ConvexCase{"pushedPastOppositeSide", {{0, {-5, 20, 0}}}, 0.01, false},
        ConvexCase{"dentedIn", {{0, {8, 8, 5}}}, 0.01, false},
        ConvexCase{"dentedInLenient", {{0, {8, 8, 5}}}, -0.05, false},
        ConvexCase{"pulledOut", {{0, {25, 25, -5}}}, 0.01, true},
        // A corner a hair past the far side fails the strict test and passes the lenient one.
        ConvexCase{"hairPastStrict", {{0, {20, 20, 20.02}}}, 0.01, false},
        ConvexCase{"hairPastLenient", {{0, {20, 20, 20.02}}}, -0.05, true},
        // Corner 2 on the line from 3 to 1: the front's split (0, 1, 2) has no normal, and the
        // other split takes it as two good triangles. Corner 1 then lies flat in the left
        // side's plane, and corner 3 in the bottom's, so only a lenient test lets it pass.
        ConvexCase{"collinearOtherSplitPasses", {{2, {10, 10, 0}}}, -0.05, true},
        ConvexCase{"collinearStrict", {{2, {10, 10, 0}}}, 0.01, false},
        // The front squeezed onto one line: neither split has a normal.
        ConvexCase{"sideOnALine",
                   {{3, {0, 20, 0}}, {2, {5, 15, 0}}, {1, {15, 5, 0}}, {0, {20, 0, 0}}},
                   -0.05,
                   false},
        ConvexCase{"flatSegment",
                   {{4, {20, 20, 0}}, {5, {20, 0, 0}}, {6, {0, 0, 0}}, {7, {0, 20, 0}}},
                   -0.05,
                   false},
        ConvexCase{"notANumber", {{0, {20, 20, std::numeric_limits<double>::quiet_NaN()}}}, -0.05, false}),
    [](const testing::TestParamInfo<ConvexCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace cubrik
