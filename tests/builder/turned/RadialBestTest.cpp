#include <gtest/gtest.h>

#include <memory>

#include "../RoomMaker.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/turned/RadialBest.h"
#include "cubrik/builder/turned/SoundCell.h"

namespace cubrik {
namespace {

RoomRef diamond() {
    Room r = test::solidAt(Shape::Box, 20, 20, 20, {0, 45, 0});
    r.x = 40, r.y = 20, r.z = 40;
    return std::make_shared<const Room>(std::move(r));
}

const Span CAGE{{20, 5, 20}, {80, 55, 80}};

struct CountingRelax {
    int calls = 0;
    Relaxer relaxer() {
        return [this](std::span<SegmentBox>, const PointKeys&, const CornerRule&) { ++calls; };
    }
};

// A fill that comes out sound, flat, whole and straight at the first choice ends the search;
// asked again, the cache gives copies with the new request's room and solid, and does no work.
TEST(RadialBest, FirstGoodFillEndsTheSearchAndIsCached) {
    forgetRadialFills();
    RoomRef solid = diamond();
    auto room = std::make_shared<const Room>(test::roomAt("room", 0, 0, 0, 100, 60, 100));
    const AxisCuts cuts = evenCuts(CAGE, 2, {});
    CountingRelax counting;
    auto best = radialBest(CAGE, room, cuts, solid, {}, counting.relaxer());
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->sound);
    // Without relaxing, pairs (1, 2) and (2, 1) leave segments unsound (two ring counts for
    // the first, whose 4 bad come close; one for the second, whose 8 don't); (2, 2) is sound
    // and straight once its edges are put back, which ends the search before (1, 1).
    EXPECT_EQ(counting.calls, 5);
    EXPECT_EQ(best->segs.size(), 24u * 2);
    EXPECT_EQ(radialFillsCached(), 1u);

    // What is handed out is a copy: changing it doesn't reach the cache.
    (*best->segs[0].pts)[0] = {0, 0, 0};
    auto otherSolid = std::make_shared<const Room>(*solid);
    auto otherRoom = std::make_shared<const Room>(*room);
    CountingRelax again;
    auto cached = radialBest(CAGE, otherRoom, cuts, otherSolid, {}, again.relaxer());
    ASSERT_TRUE(cached);
    EXPECT_EQ(again.calls, 0);
    EXPECT_TRUE(cached->sound);
    EXPECT_NE((*cached->segs[0].pts)[0], (V3{0, 0, 0}));
    for (const SegmentBox& s : cached->segs) {
        EXPECT_EQ(s.room, otherRoom);
        EXPECT_EQ(s.around, otherSolid);
        if (s.inner) {
            EXPECT_EQ(s.inner->solid, otherSolid);
        }
    }
}

// A search reports the fills it made, cached or not; the choice it kept, given back as a hint,
// is tried first and ends the search when it still suits; a budget stops it short.
TEST(RadialBest, HintsAndBudgetsBoundTheSearch) {
    forgetRadialFills();
    RoomRef solid = diamond();
    const AxisCuts cuts = evenCuts(CAGE, 2, {});
    CountingRelax counting;
    int made = 0;
    auto best = radialBest(CAGE, solid, cuts, solid, {}, counting.relaxer(), {}, &made);
    ASSERT_TRUE(best && best->sound);
    const int first = made;
    EXPECT_GT(first, 1);
    made = 0;
    radialBest(CAGE, solid, cuts, solid, {}, counting.relaxer(), {}, &made);
    EXPECT_EQ(made, first) << "a cached search reports what it made";

    CountingRelax hinted;
    const FillLimits withHint{MOST_FILL_TRIES, 100, best->made};
    auto again = radialBest(CAGE, solid, cuts, solid, {}, hinted.relaxer(), withHint, &made);
    ASSERT_TRUE(again && again->sound);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(again->segs.size(), best->segs.size());
    for (std::size_t i = 0; i < best->segs.size(); ++i)
        EXPECT_EQ(again->segs[i].pts, best->segs[i].pts);

    // Two fills are not enough for this cage: the best of them is unsound, and not built.
    CountingRelax short_;
    auto cut = radialBest(CAGE, solid, cuts, solid, {}, short_.relaxer(),
                          FillLimits{MOST_FILL_TRIES, 2, std::nullopt}, &made);
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->sound);
    EXPECT_TRUE(cut->segs.empty());
}

TEST(RadialBest, NoFillIsCachedToo) {
    forgetRadialFills();
    RoomRef solid = diamond();
    const Span squeezed{{45, 25, 20}, {55, 35, 80}};  // through walls on two axes: stuck
    CountingRelax counting;
    EXPECT_FALSE(
        radialBest(squeezed, solid, evenCuts(squeezed, 2, {}), solid, {}, counting.relaxer()));
    EXPECT_FALSE(
        radialBest(squeezed, solid, evenCuts(squeezed, 2, {}), solid, {}, counting.relaxer()));
    EXPECT_EQ(counting.calls, 0);
    EXPECT_EQ(radialFillsCached(), 1u);
}

// Openings are part of what a fill depends on; the cache is emptied when it is full.
TEST(RadialBest, CacheEmptiesWhenFull) {
    forgetRadialFills();
    RoomRef solid = diamond();
    const AxisCuts cuts = evenCuts(CAGE, 2, {});
    for (int i = 0; radialFillsCached() < RADIAL_FILLS_KEPT; ++i) {
        std::vector<Opening> far{{0, 1000.0 + i, {1000.0 + i, 0, 0}, {1000.0 + i, 1, 1}}};
        radialBest(CAGE, solid, cuts, solid, far, {});
    }
    EXPECT_EQ(radialFillsCached(), RADIAL_FILLS_KEPT);
    radialBest(CAGE, solid, cuts, solid, {}, {});
    EXPECT_EQ(radialFillsCached(), 1u);
}

}  // namespace
}  // namespace cubrik
