/*
 * Checks the clamping that keeps levels within what the reader accepts. inBounds moves each
 * out-of-range room field into the range isInBounds accepts. keepInBounds does the same for a
 * whole level. It returns the same level when nothing changes and reuses unchanged rooms from an
 * earlier level. It refuses a level of more than 2000 boxes with a message, and it clamps light,
 * largest segment and name length.
 */
#include "cubrik/state/Bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Levels.h"

namespace cubrik {
namespace {

struct RoomCase {
    const char* what;
    void (*edit)(Room&);
    void (*expect)(const Room&);
};

TEST(Bounds, BringsRoomsWithin) {
    // Each case breaks one field of a valid room and gives the clamped result. Turns drop whole
    // circles and keep their sign, so 370 becomes 10 and -725 becomes -5. A NaN turn becomes 0,
    // and a side count of 2 rises to 3.
    const RoomCase cases[] = {
        {"far x", [](Room& r) { r.x = 1'000'000; }, [](const Room& r) { EXPECT_EQ(r.x, 30000); }},
        {"far -z", [](Room& r) { r.z = -40000; }, [](const Room& r) { EXPECT_EQ(r.z, -30000); }},
        {"zero width", [](Room& r) { r.w = 0; }, [](const Room& r) { EXPECT_EQ(r.w, 1); }},
        {"huge depth", [](Room& r) { r.d = 90000; }, [](const Room& r) { EXPECT_EQ(r.d, 30000); }},
        {"turn past 360", [](Room& r) { r.rot = std::array<double, 3>{370, -725, 10}; },
         [](const Room& r) { EXPECT_EQ(*r.rot, (std::array<double, 3>{10, -5, 10})); }},
        {"NaN turn", [](Room& r) { r.rot = std::array<double, 3>{NAN, 0, 0}; },
         [](const Room& r) { EXPECT_EQ((*r.rot)[0], 0); }},
        {"two sides", [](Room& r) { r.sideCount = 2; }, [](const Room& r) { EXPECT_EQ(*r.sideCount, 3); }},
        {"long name", [](Room& r) { r.name = std::string(70, 'n'); },
         [](const Room& r) { EXPECT_EQ(r.name.size(), 60u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Room r = *test::room("a");
        c.edit(r);
        EXPECT_FALSE(isInBounds(r));
        Room in = inBounds(r);
        c.expect(in);
        EXPECT_TRUE(isInBounds(in));
    }
}

TEST(Bounds, SharesWhatIsWithinAndRefusesTheTwoThousandFirstBox) {
    auto ok = test::level(3);
    EXPECT_EQ(*keepInBounds(ok), ok);

    auto far = test::moved(ok, 1, 90000);
    // Given ok as the earlier level, the unchanged room 0 is ok's own pointer, and only room 1 is
    // rebuilt with x clamped from 90000 to 30000.
    auto kept = keepInBounds(far, ok.get());
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)->rooms[1]->x, 30000);
    EXPECT_EQ((*kept)->rooms[0], ok->rooms[0]);

    // Exactly 2000 boxes are accepted, and one more is refused.
    auto full = test::level(2000);
    EXPECT_TRUE(keepInBounds(full));
    auto over = test::added(full, test::room("one more"));
    auto refused = keepInBounds(over);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), "A level holds up to 2000 boxes.");
}

TEST(Bounds, KeepsLevelValuesTheReaderAccepts) {
    auto b = std::make_shared<Blockout>(*test::level(1));
    b->light = 1.5;
    b->maxSegment = 400;
    b->name = std::string(40, 'L');
    auto in = *keepInBounds(b);
    EXPECT_EQ(in->light, 1);
    EXPECT_EQ(in->maxSegment, 300);
    EXPECT_EQ(in->name.size(), 35u);
}

}  // namespace
}  // namespace cubrik
