#include <gtest/gtest.h>

#include "../RoomMaker.h"
#include "cubrik/builder/turned/Clearances.h"

namespace cubrik {
namespace {

struct ClearanceCase {
    std::array<double, 3> rot;
    std::vector<int> margins;
};

class Clearances : public testing::TestWithParam<ClearanceCase> {};

// A 20 x 20 x 20 solid: the least margin that fills in three rings first, then those that need
// more rings (largest first), then the rest. The same at another whole place, from the cache.
TEST_P(Clearances, OfACube) {
    const ClearanceCase& c = GetParam();
    forgetClearances();
    Room r = test::solidAt(Shape::Box, 20, 20, 20, c.rot);
    EXPECT_EQ(clearances(r), c.margins);
    EXPECT_EQ(clearancesCached(), 1u);
    r.x = 37, r.y = -13, r.z = 5;
    EXPECT_EQ(clearances(r), c.margins);
    EXPECT_EQ(clearancesCached(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, Clearances,
    testing::Values(ClearanceCase{{0, 10, 0}, {5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 100}},
                    ClearanceCase{{0, 45, 0}, {15, 10, 20, 25, 30, 40, 50, 60, 80, 100}},
                    ClearanceCase{{30, 30, 0}, {25, 20, 15, 30, 40, 50, 60, 80, 100}},
                    ClearanceCase{{20, 40, 60}, {40, 30, 25, 20, 50, 60, 80, 100}}));

TEST(ClearanceCache, FlatSolidHasNone) {
    EXPECT_TRUE(clearances(test::solidAt(Shape::Box, 20, 0, 20, {0, 45, 0})).empty());
}

// Turns that differ by less than any printed rounding would show still get their own entries.
TEST(ClearanceCache, KeysTurnsExactlyAndEmptiesWhenFull) {
    forgetClearances();
    Room a = test::solidAt(Shape::Box, 20, 20, 20, {0, 45, 0});
    Room b = test::solidAt(Shape::Box, 20, 20, 20, {0, 45.000000000001, 0});
    clearances(a);
    clearances(b);
    EXPECT_EQ(clearancesCached(), 2u);
    Room shaped = a;
    shaped.shape = Shape::Cylinder;
    clearances(shaped);
    EXPECT_EQ(clearancesCached(), 3u);

    for (int i = 0; clearancesCached() < 200; ++i) {
        Room r = test::solidAt(Shape::Box, 4, 4, 4 + i, {0, 10, 0});
        clearances(r);
    }
    EXPECT_EQ(clearancesCached(), 200u);
    clearances(test::solidAt(Shape::Box, 4, 4, 4, {0, 20, 0}));
    EXPECT_EQ(clearancesCached(), 1u);
}

}  // namespace
}  // namespace cubrik
