/*
 * Checks the byte record that playerStart builds against one assembled field by field, and checks
 * how its 16.16 fixed-point positions round.
 */
#include "cubrik/game/PlayerStart.h"

#include <gtest/gtest.h>

#include "ByteImage.h"

namespace cubrik {
namespace {

using test::ByteImage;

TEST(PlayerStart, RecordAsTheGameReadsIt) {
    ByteImage want;
    want.u8(4).u8(3).u8(0).u8(1).u8(1).u8(0);  // player 3, no control, physics, polygon model
    want.i16(1234);
    // In 16.16 fixed point, -5.5 is -5 * 65536 - 32768 = -360448.
    want.i32(10 * 65536).i32(-5 * 65536 - 32768).i32(32768);  // (10, -5.5, 0.5)
    want.i32(65536).i32(0).i32(0).i32(0).i32(65536).i32(0).i32(0).i32(0).i32(65536);
    want.i32(289845).i32(6553600);
    want.i32(10 * 65536).i32(-5 * 65536 - 32768).i32(32768);
    want.zeros(3 + 64);  // nothing contained; physics all zero
    // Checking the size halfway shows whether a miscount lies before this point or in the tail.
    ASSERT_EQ(want.size(), 143u);
    want.i32(43).zeros(60).i32(0).i32(-1);
    ASSERT_EQ(want.size(), PLAYER_START_BYTES);
    EXPECT_EQ(playerStart(3, 1234, {10, -5.5, 0.5}), want.b);
}

TEST(PlayerStart, PositionsRoundHalfUpToSixteenSixteen) {
    // 1/131072 is half a step: it rounds up; -1/131072 rounds up to 0.
    Bytes b = playerStart(0, 0, {1.0 / 131072, -1.0 / 131072, 3.0 / 262144});
    auto i32At = [&](std::size_t at) {
        return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                         static_cast<std::uint32_t>(b[at + 3]) << 24);
    };
    // Offsets 8, 12 and 16 are x, y and z. 3/262144 is 0.75 of a step and rounds to 1.
    EXPECT_EQ(i32At(8), 1);
    EXPECT_EQ(i32At(12), 0);
    EXPECT_EQ(i32At(16), 1);
    // The position's second copy, at offset 64, rounds the same way.
    EXPECT_EQ(i32At(64), 1);
}

}  // namespace
}  // namespace cubrik
