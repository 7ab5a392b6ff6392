/*
 * Checks that toView negates only z, that toLevel undoes it exactly, and that a Span mapped to
 * view swaps its z bounds so lo stays below hi.
 */
#include "cubrik/builder/ViewAxes.h"

#include <gtest/gtest.h>

namespace cubrik {
namespace {

TEST(ViewAxes, OnlyZChangesSignAndBackIsTheSame) {
    const V3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 5, -6}, {0.5, -0.25, 1e9}};
    for (V3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        const V3 v = toView(p);
        EXPECT_EQ(v.x, p.x);
        EXPECT_EQ(v.y, p.y);
        EXPECT_EQ(v.z, -p.z);
        EXPECT_EQ(toLevel(v), p);
    }
}

TEST(ViewAxes, ASpanStaysLowToHigh) {
    const Span s{{0, 10, 20}, {40, 30, 60}};
    const Span v = toView(s);
    // z 20..60 becomes -60..-20.
    EXPECT_EQ(v, (Span{{0, 10, -60}, {40, 30, -20}}));
    EXPECT_LT(v.lo.z, v.hi.z);
}

}  // namespace
}  // namespace cubrik
