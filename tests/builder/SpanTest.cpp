#include "cubrik/builder/Span.h"

#include <gtest/gtest.h>

#include <vector>

namespace cubrik {
namespace {

Span box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return {{x0, y0, z0}, {x1, y1, z1}};
}

TEST(Span, OverlapNeedsSharedVolume) {
    Span a = box(0, 0, 0, 10, 10, 10);
    EXPECT_TRUE(overlaps(a, box(5, 5, 5, 15, 15, 15)));
    EXPECT_FALSE(overlaps(a, box(10, 0, 0, 20, 10, 10)));   // touching face
    EXPECT_FALSE(overlaps(a, box(10, 10, 0, 20, 20, 10)));  // touching edge
    EXPECT_FALSE(overlaps(a, box(10, 10, 10, 20, 20, 20))); // touching corner
}

TEST(Span, SubtractOfTouchingBoxesGivesTheFirst) {
    Span a = box(0, 0, 0, 10, 10, 10);
    Slabs s = subtract(a, box(10, 0, 0, 20, 10, 10));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], a);
}

TEST(Span, SubtractOfCoveringBoxGivesNothing) {
    EXPECT_TRUE(subtract(box(2, 2, 2, 4, 4, 4), box(0, 0, 0, 10, 10, 10)).empty());
}

TEST(Span, SubtractOfMiddleGivesSixSlabsInOrder) {
    Slabs s = subtract(box(0, 0, 0, 10, 10, 10), box(2, 2, 2, 4, 4, 4));
    std::vector<Span> want = {
        box(0, 0, 0, 2, 10, 10), box(4, 0, 0, 10, 10, 10),  // x below, above
        box(2, 0, 0, 4, 2, 10),  box(2, 4, 0, 4, 10, 10),   // y, within x 2..4
        box(2, 2, 0, 4, 4, 2),   box(2, 2, 4, 4, 4, 10),    // z, within x and y 2..4
    };
    ASSERT_EQ(s.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(s[i], want[i]) << "slab " << i;
}

TEST(Span, SpanOfRoom) {
    Room r;
    r.x = -5; r.y = 2; r.z = 3; r.w = 10; r.h = 20; r.d = 30;
    EXPECT_EQ(span(r), box(-5, 2, 3, 5, 22, 33));
}

}  // namespace
}  // namespace cubrik
