// A few boxes can ask for millions of segments; the build must stop as soon as it has counted
// more than a level file can hold, before it makes them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RoomMaker.h"
#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

using test::blockoutOf;
using test::roomAt;

constexpr auto MOST = static_cast<std::size_t>(FILE_SEGMENTS);

// Thin boxes, `each` along x then `each` along z, crossing each other; solid ones along x when
// asked, so that the rooms along z cut them into a part for every crossing.
BlockoutRef crossingGrid(int each, bool solidAlongX) {
    std::vector<Room> rooms;
    for (int i = 0; i < each; ++i) {
        rooms.push_back(roomAt("x" + std::to_string(i), 0, 0, i * 30, 30000, 20, 10));
        rooms.back().solid = solidAlongX;
    }
    for (int i = 0; i < each; ++i)
        rooms.push_back(roomAt("z" + std::to_string(i), i * 30, 0, 0, 10, 20, 30000));
    return blockoutOf(std::move(rooms));
}

BlockoutRef randomOverlapping(int n) {
    std::mt19937 random(1);
    auto at = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<Room> rooms;
    for (int i = 0; i < n; ++i)
        rooms.push_back(roomAt("r" + std::to_string(i), at(-3000, 3000), at(-3000, 3000),
                               at(-3000, 3000), at(1, 2000), at(1, 2000), at(1, 2000)));
    return blockoutOf(std::move(rooms));
}

TEST(BoundedBuild, StopsPastWhatALevelFileHolds) {
    const struct {
        const char* what;
        BlockoutRef b;
    } cases[] = {
        // 300 cuts on each axis: 27,000,000 segments from one box.
        {"one big box cut small", blockoutOf({roomAt("a", 0, 0, 0, 30000, 30000, 30000)}, 100)},
        {"largest segment of one unit", blockoutOf({roomAt("a", 0, 0, 0, 300, 300, 300)}, 1)},
        // Each room along z is cut into a piece between every two along x.
        {"crossing grid", crossingGrid(1000, false)},
        {"crossing grid through solids", crossingGrid(1000, true)},
        // Cuts carried from piece to piece across the openings.
        {"random overlapping boxes", randomOverlapping(2000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SegmentBuild built = buildBounded(c.b);
        EXPECT_TRUE(built.segs.empty());
        EXPECT_GT(built.passed, MOST);
        EXPECT_TRUE(segmentsOf(c.b)->empty());
        EXPECT_EQ(segmentsPassed(c.b), built.passed);
    }
}

TEST(BoundedBuild, AsManyAsTheFileHoldsAreBuilt) {
    // 7 x 31 x 151 = 32767 one-unit segments; one more row of cells is past the limit, counted
    // exactly as the cut that passed it.
    const BlockoutRef most = blockoutOf({roomAt("a", 0, 0, 0, 7, 31, 151)}, 1);
    const SegmentBuild built = buildBounded(most);
    EXPECT_EQ(built.segs.size(), MOST);
    EXPECT_EQ(built.passed, 0u);
    EXPECT_EQ(segmentsPassed(most), 0u);

    const SegmentBuild over = buildBounded(blockoutOf({roomAt("a", 0, 0, 0, 8, 64, 64)}, 1));
    EXPECT_TRUE(over.segs.empty());
    EXPECT_EQ(over.passed, MOST + 1);
}

}  // namespace
}  // namespace cubrik
