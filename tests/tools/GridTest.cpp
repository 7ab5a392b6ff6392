/*
 * Checks the grid rounding helpers: toGrid, downToGrid, halfSize and heightWithin.
 */
#include "cubrik/tools/Grid.h"

#include <gtest/gtest.h>

namespace cubrik::tools {
namespace {

// toGrid rounds to the nearest step with halves going up: 10 at 20 gives 20, and -10 gives 0.
// downToGrid rounds toward minus infinity. Every halfSize row agrees with rounding half the value
// down, e.g. 57 halves to 28.5 and gives 20.
TEST(Grid, RoundingsByTheStep) {
    struct Case {
        double v;
        int g;
        double to, down, half;
    } cases[] = {
        {57, 20, 60, 40, 20},   {10, 20, 20, 0, 0},     {-10, 20, 0, -20, -20},
        {-30, 20, -20, -40, -20}, {30, 10, 30, 30, 10}, {7.5, 5, 10, 5, 0},
        {-1, 1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " at " << c.g);
        EXPECT_EQ(toGrid(c.v, c.g), c.to);
        EXPECT_EQ(downToGrid(c.v, c.g), c.down);
        EXPECT_EQ(halfSize(c.v, c.g), c.half);
    }
}

TEST(Grid, HeightWithinAFace) {
    // Every row agrees with clamping the first value between the second and the third minus the
    // fourth, with the bottom winning when the height fills the face: 60 minus 40 leaves 20, and
    // 60 minus 60 leaves 0, so 10 wins.
    EXPECT_EQ(heightWithin(30, 0, 60, 40), 20);   // kept below the face's top
    EXPECT_EQ(heightWithin(-20, 0, 60, 40), 0);   // kept above its bottom
    EXPECT_EQ(heightWithin(10, 0, 60, 40), 10);
    EXPECT_EQ(heightWithin(50, 10, 60, 60), 10);  // as high as the face: its bottom
    EXPECT_EQ(heightWithin(50, 10, 60, 80), 10);
}

}  // namespace
}  // namespace cubrik::tools
