#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "../Printers.h"
#include "../RoomMaker.h"
#include "cubrik/builder/Cage.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/turned/RingWedges.h"

namespace cubrik {
namespace {

RoomRef refOf(Room r) { return std::make_shared<const Room>(std::move(r)); }

// A cage cut only at its ends.
AxisCuts endsOf(const Span& cage) {
    AxisCuts cuts;
    for (int k = 0; k < 3; ++k) cuts[k] = {cage.lo[k], cage.hi[k]};
    return cuts;
}

struct RingCase {
    std::array<double, 3> rot;
    int margin;
    int rings;
};

class FewestRings : public testing::TestWithParam<RingCase> {};

// A 20 x 20 x 20 solid at the origin: the more it is turned and the less room it has, the more
// rings it needs. The last ring's outer corners are the cage's corners; ring 0 is on the solid.
TEST_P(FewestRings, OfTheMarginCage) {
    const RingCase& c = GetParam();
    RoomRef solid = refOf(test::solidAt(Shape::Box, 20, 20, 20, c.rot));
    Span cage = cageOf(*solid, c.margin);
    auto segs = wedges(cage, solid, endsOf(cage), solid);
    ASSERT_TRUE(segs);
    ASSERT_EQ(segs->size(), 6u * c.rings);
    EXPECT_EQ(fewestRings(cage, endsOf(cage), *solid), c.rings);
    if (c.rings > 1) {
        EXPECT_FALSE(wedges(cage, solid, endsOf(cage), solid, false, c.rings - 1));
    }

    Frame f = frameOf(*solid);
    for (std::size_t i = 0; i < segs->size(); ++i) {
        SCOPED_TRACE(i);
        const SegmentBox& s = (*segs)[i];
        const int ring = static_cast<int>(i % c.rings);
        const int k = static_cast<int>(i / c.rings / 2), way = (i / c.rings) % 2 ? 1 : -1;
        EXPECT_EQ(s.room, solid);
        EXPECT_EQ(s.around, solid);
        EXPECT_TRUE(convex(*s.pts, 0.01));
        ASSERT_EQ(bool(s.inner), ring == 0);
        for (int corner = 0; corner < 8; ++corner) {
            V3 p = (*s.pts)[corner];
            const bool far = (CORNER[corner][k] == 1) == (way > 0);
            if (ring == c.rings - 1 && far) {
                // On the cage's corner.
                for (int a = 0; a < 3; ++a)
                    EXPECT_TRUE(p[a] == cage.lo[a] || p[a] == cage.hi[a]) << corner;
            }
            if (ring == 0 && !far) {
                // On the solid's face.
                EXPECT_NEAR(std::abs(f.local(p)[k]), 10, 1e-4) << corner;
            }
        }
        if (ring == 0) {
            EXPECT_EQ(SIDE_AXIS[s.inner->side].axis, k);
            EXPECT_EQ(SIDE_AXIS[s.inner->side].dir, -way);
            EXPECT_EQ(s.inner->solid, solid);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turned, FewestRings,
                         testing::Values(RingCase{{0, 45, 0}, 15, 3}, RingCase{{0, 45, 0}, 10, 6},
                                         RingCase{{0, 45, 0}, 20, 2}, RingCase{{0, 10, 0}, 5, 1},
                                         RingCase{{30, 30, 0}, 15, 7}, RingCase{{30, 30, 0}, 20, 4},
                                         RingCase{{30, 30, 0}, 25, 3},
                                         RingCase{{30, 30, 0}, 30, 3}));

TEST(Wedges, MarginCageOfTheExample) {
    Room solid = test::solidAt(Shape::Box, 20, 20, 20, {0, 45, 0});
    EXPECT_EQ(cageOf(solid, 15), (Span{{-20, -15, -20}, {40, 35, 40}}));
}

TEST(Wedges, TooFewRingsGiveNothingUnlessAnyway) {
    RoomRef solid = refOf(test::solidAt(Shape::Box, 20, 20, 20, {0, 45, 0}));
    Span cage = cageOf(*solid, 10);
    EXPECT_FALSE(wedges(cage, solid, endsOf(cage), solid, false, 3));
    auto anyway = wedges(cage, solid, endsOf(cage), solid, true, 3);
    ASSERT_TRUE(anyway);
    EXPECT_EQ(anyway->size(), 18u);
}

// A cylinder's ring 0 lies on its surface, and the shape's cuts put ring corners on the
// shape's corners.
TEST(Wedges, CylinderRingZeroIsOnItsSurface) {
    Room r = test::solidAt(Shape::Cylinder, 20, 20, 20, {0, 10, 0});
    r.sideCount = 8;
    RoomRef solid = refOf(r);
    Span cage = cageOf(*solid, 10);
    AxisCuts cuts = cageCuts(cage, *solid);
    ASSERT_EQ(cuts[0].size(), 3u);
    auto segs = wedges(cage, solid, cuts, solid, true, 2);
    ASSERT_TRUE(segs);
    Frame f = frameOf(*solid);
    const std::array<double, 3> ts = {0, 0.5, 1};
    int onCorners = 0;
    for (const SegmentBox& s : *segs) {
        if (!s.inner) continue;
        for (int c : SIDE_CORNERS[s.inner->side]) {
            V3 p = (*s.pts)[c];
            // On the surface: the frame's own point for some t on the cut grid.
            bool found = false;
            for (double a : ts)
                for (double b : ts)
                    for (double d : ts) found = found || f.at({a, b, d}) == p;
            EXPECT_TRUE(found) << testing::PrintToString(p);
            V3 u = f.local(p);
            // A polygon corner (at 0, 90, 180 or 270 degrees round the axis) on the middle cut.
            if (std::abs(u.x) < 1e-3 || std::abs(u.z) < 1e-3) ++onCorners;
        }
    }
    EXPECT_GT(onCorners, 0);
}

// Whatever the turn and size, ring wedges that come out are convex, and their corners lie
// between the solid and the cage.
TEST(Wedges, RandomTurnsAreConvexBetweenSolidAndCage) {
    std::mt19937 rng(1995);
    std::uniform_real_distribution<double> angle(-90, 90);
    std::uniform_int_distribution<int> size(4, 60);
    std::uniform_int_distribution<int> marginPick(0, 10);
    int filled = 0;
    for (int trial = 0; trial < 120; ++trial) {
        Room r = test::solidAt(Shape::Box, size(rng), size(rng), size(rng),
                               {angle(rng), angle(rng), angle(rng)});
        r.x = size(rng) - 30, r.y = size(rng) - 30, r.z = size(rng) - 30;
        RoomRef solid = refOf(r);
        const int margin = MARGINS[marginPick(rng)];
        Span cage = cageOf(*solid, margin);
        SCOPED_TRACE(testing::Message()
                     << "trial " << trial << " rot " << (*r.rot)[0] << ", " << (*r.rot)[1] << ", "
                     << (*r.rot)[2] << " margin " << margin);
        auto segs = wedges(cage, solid, endsOf(cage), solid);
        if (!segs) continue;
        ++filled;
        Frame f = frameOf(*solid);
        for (const SegmentBox& s : *segs) {
            ASSERT_TRUE(convex(*s.pts, 0.01));
            for (V3 p : *s.pts) {
                V3 u = f.local(p);
                bool outside = false;
                for (int k = 0; k < 3; ++k) {
                    outside = outside || std::abs(u[k]) >= length(f.axes[k]) - 1e-4;
                    EXPECT_GE(p[k], cage.lo[k]);
                    EXPECT_LE(p[k], cage.hi[k]);
                }
                EXPECT_TRUE(outside) << testing::PrintToString(p);
            }
        }
    }
    EXPECT_GT(filled, 40);
}

}  // namespace
}  // namespace cubrik
