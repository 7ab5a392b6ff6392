/*
 * Checks which shaped rooms of a block-out give cut planes, and how those planes split the
 * segments that buildSegments makes. The first two tests read shapeCuts and meets directly. The
 * last two count segments per room through countsByRoom.
 */
#include "cubrik/builder/ShapeCuts.h"

#include <gtest/gtest.h>

#include "RoomMaker.h"
#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

TEST(ShapeCuts, OnlyRealUnturnedShapesInDrawingOrder) {
    Room turnedSphere = test::shapedAt(Shape::Sphere, 8, 0, 0, 0, 40, 40, 40);
    turnedSphere.solid = true;
    turnedSphere.rot = std::array<double, 3>{0, 30, 0};
    Room flatCylinder = test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 0, 40);
    Room column = test::shapedAt(Shape::Cylinder, 8, 100, 0, 0, 20, 40, 20);
    column.solid = true;
    Room unturned = turnedSphere;
    unturned.rot = std::array<double, 3>{360, 0, 0};
    auto b = test::blockoutOf({test::roomAt("box", 0, 0, 0, 40, 40, 40), turnedSphere,
                               flatCylinder, column, unturned});
    auto cuts = shapeCuts(*b);
    // Only the column and the sphere turned a full 360 give cuts, in list order. The turned
    // sphere, the zero-height cylinder and the box give none.
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].box, (Span{{100, 0, 0}, {120, 40, 20}}));
    // An 8-sided cylinder cuts across its axis at its middle: 100 + 20 / 2 = 110 on x and 10 on z,
    // with nothing along y.
    EXPECT_EQ(cuts[0].at[0], std::vector<double>{110});
    EXPECT_TRUE(cuts[0].at[1].empty());
    EXPECT_EQ(cuts[0].at[2], std::vector<double>{10});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cuts[1].at[k], std::vector<double>{20});
}

TEST(ShapeCuts, MeetingCountsTouching) {
    Span a{{0, 0, 0}, {10, 10, 10}};
    EXPECT_TRUE(meets(a, {{5, 5, 5}, {15, 15, 15}}));
    EXPECT_TRUE(meets(a, {{10, 0, 0}, {20, 10, 10}}));    // a face
    EXPECT_TRUE(meets(a, {{10, 10, 10}, {20, 20, 20}}));  // a corner
    EXPECT_FALSE(meets(a, {{10.5, 0, 0}, {20, 10, 10}}));
    EXPECT_FALSE(meets(a, {{0, 0, -5}, {10, 10, -1}}));
}

// How many segments each room of the block-out ends with.
std::vector<int> countsByRoom(const BlockoutRef& b) {
    std::vector<int> counts(b->rooms.size());
    // Each segment adds the bool of the comparison, 0 or 1, to each room's count.
    for (const SegmentBox& s : buildSegments(b))
        for (std::size_t r = 0; r < b->rooms.size(); ++r) counts[r] += s.room == b->rooms[r];
    return counts;
}

TEST(ShapeCuts, ShapeCutsEveryPieceItMeets) {
    struct Case {
        const char* what;
        Room other;
        int segments;
    };
    // Beside an 8-sided sphere room cut at 20 on every axis.
    const Case cases[] = {
        {"touching a face", test::roomAt("b", 40, 0, 0, 40, 40, 40), 4},
        {"touching an edge only", test::roomAt("b", 40, 40, 0, 40, 40, 40), 2},
        {"touching a corner only", test::roomAt("b", 40, 40, 40, 40, 40, 40), 1},
        {"apart", test::roomAt("b", 100, 0, 0, 40, 40, 40), 1},
        {"overlapping it, drawn after", test::roomAt("b", 20, 20, 20, 40, 40, 40), 7},
    };
    // The sphere's planes at 20 split the neighbour only where it is met. A shared face at x = 40
    // is crossed by y and z, giving 2 × 2 = 4. A shared edge along z is crossed only by z = 20,
    // giving 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = test::blockoutOf({test::shapedAt(Shape::Sphere, 8, 0, 0, 0, 40, 40, 40), c.other});
        EXPECT_EQ(countsByRoom(b)[1], c.segments);
    }
}

TEST(ShapeCuts, LoneShapesAreCutOnlyForTheirCorners) {
    struct Case {
        Shape shape;
        int sides, segments;
    };
    const Case cases[] = {
        {Shape::Cylinder, 3, 1}, {Shape::Cylinder, 4, 1}, {Shape::Cylinder, 5, 2},
        {Shape::Cylinder, 8, 4}, {Shape::Cylinder, 12, 9}, {Shape::Sphere, 8, 8},
        {Shape::Sphere, 16, 64}, {Shape::Cone, 6, 2},
    };
    // Counts are products of the ShapeModel cuts. A 12-sided cylinder has two cuts on x and z,
    // giving 3 × 3 = 9. A 16-sided sphere has three per axis, giving 4 × 4 × 4 = 64.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << idOf(c.shape) << " " << c.sides);
        auto b = test::blockoutOf({test::shapedAt(c.shape, c.sides, 0, 0, 0, 40, 40, 40)});
        EXPECT_EQ(countsByRoom(b)[0], c.segments);
    }
}

}  // namespace
}  // namespace cubrik
