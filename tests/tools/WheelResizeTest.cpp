#include "cubrik/tools/WheelResize.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/tools/Handles.h"

namespace cubrik::tools::test {
namespace {

TEST(WheelResize, PixelsFromQtDeltas) {
    EXPECT_EQ(wheelPixels(120, 0), 99);   // a notch is three lines
    EXPECT_EQ(wheelPixels(-120, 0), -99);
    EXPECT_EQ(wheelPixels(120, 7), 7);    // the touchpad's pixels come first
    EXPECT_TRUE(std::isfinite(wheelPixels(INT_MAX, 0)));
    EXPECT_GT(wheelPixels(INT_MAX, 0), 0);
}

TEST(WheelResize, CounterTakesBigMovesWholeAndAddsSmallOnes) {
    WheelCounter counter;
    EXPECT_EQ(counter.add(99), 1);        // a notch: one step
    EXPECT_EQ(counter.add(-1e300), -1);   // huge: still one step
    for (int i = 0; i < 4; ++i) EXPECT_EQ(counter.add(12), 0);
    EXPECT_EQ(counter.add(2), 1);         // 50 reached
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(counter.add(30), 0);
    EXPECT_EQ(counter.add(-20), 0);       // the other way takes some back
    EXPECT_EQ(counter.add(-49), 0);
    EXPECT_EQ(counter.add(-11), -1);
    EXPECT_EQ(counter.add(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(counter.add(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(counter.add(40), 0);
    EXPECT_EQ(counter.add(60), 1);        // taken whole, and the count restarts
    EXPECT_EQ(counter.count(), 0);
}

TEST(WheelResize, AxesFromTheHandlesName) {
    using A = std::array<bool, 3>;
    EXPECT_EQ(wheelAxes("X"), (A{true, false, false}));
    EXPECT_EQ(wheelAxes("XZ"), (A{true, false, true}));
    EXPECT_EQ(wheelAxes("YZ"), (A{false, true, true}));
    EXPECT_EQ(wheelAxes("XYZ"), (A{true, true, true}));
    EXPECT_EQ(wheelAxes(""), (A{false, false, false}));
}

TEST(WheelResize, StepsAboutTheMiddle) {
    Room a = box("a", 0, 0, 0, 20, 40, 80);
    struct Case {
        const char* handle;
        int grid, direction;
        std::optional<std::array<int, 6>> expected;
    } cases[] = {
        {"Y", 20, 1, std::array{0, -20, 0, 20, 80, 80}},   // a single axis: one step a side
        {"Z", 5, -1, std::array{0, 0, 5, 20, 40, 70}},
        {"XY", 10, 1, std::array{-10, -20, 0, 40, 80, 80}},  // 40 / 20: two steps for y
        {"X", 20, -1, std::nullopt},                       // 20 would become -20
        {"Y", 20, -1, std::nullopt},                       // 40 would become 0
        {"Y", 10, -1, std::array{0, 10, 0, 20, 20, 80}},
        {"", 20, 1, std::nullopt},                         // no axis: the wheel zooms
        {"XYZ", 20, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " " << c.direction);
        auto next = wheelStep(a, wheelAxes(c.handle), c.grid, c.direction);
        EXPECT_EQ(next ? std::optional(boxOf(*next)) : std::nullopt, c.expected);
        if (next) {
            EXPECT_EQ(middleOf(*next), middleOf(a));
        }
    }
}

TEST(WheelResize, StepsPastTheBoundsAreRefused) {
    EXPECT_FALSE(wheelStep(box("a", 0, 0, 0, 29990, 20, 20), wheelAxes("X"), 20, 1));
    EXPECT_FALSE(wheelStep(box("a", -29990, 0, 0, 20, 20, 20), wheelAxes("X"), 20, 1));
    EXPECT_TRUE(wheelStep(box("a", -29980, 0, 0, 20, 20, 20), wheelAxes("X"), 20, 1));
    // A long thin box: many steps on its long side, still within int.
    auto thin = wheelStep(box("a", 0, 0, 0, 1, 1, 29000), wheelAxes("XZ"), 1, 1);
    EXPECT_FALSE(thin);
}

TEST(WheelResize, ALiveChangeEndsAfterTheLastStep) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    WheelResize wheel;
    EXPECT_FALSE(wheel.wheel(0, a, "", 20, 99));  // no axis in the name: the view zooms
    EXPECT_FALSE(wheel.active());
    auto grown = wheel.wheel(0, a, "X", 20, wheelPixels(120, 0));
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->w, 80);
    // A touchpad's small movements add up: the fifth of 10 pixels is a step.
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(wheel.wheel(100 + i, *grown, "X", 20, 10));
    auto again = wheel.wheel(105, *grown, "X", 20, 10);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->w, 120);
    EXPECT_FALSE(wheel.endDue(504));
    EXPECT_TRUE(wheel.endDue(505));
    wheel.end();
    EXPECT_FALSE(wheel.active());
    EXPECT_FALSE(wheel.endDue(10000));
    // A step refused (too small) opens no live change.
    EXPECT_FALSE(wheel.wheel(0, box("s", 0, 0, 0, 20, 20, 20), "X", 20, -99));
    EXPECT_FALSE(wheel.active());
}

}  // namespace
}  // namespace cubrik::tools::test
