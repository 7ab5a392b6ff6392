/*
 * Tests ByteWriter, which writes values little-endian and keeps only the low bytes of each. It
 * must grow past its first START-byte buffer while still patching an earlier offset, and it hands
 * its bytes back either as a copy with result or moved out with take.
 */
#include "cubrik/game/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cubrik {
namespace {

using B = std::vector<std::uint8_t>;

// Each case writes to a fresh writer and compares both position and bytes; out-of-range values
// keep their low bits, so i16(40000) is 0x9C40 and u8(-1) is 0xFF.
TEST(ByteWriter, WritesLittleEndianLowBits) {
    struct Case {
        const char* name;
        std::function<void(ByteWriter&)> write;
        B want;
    };
    std::vector<Case> cases = {
        {"u8", [](ByteWriter& w) { w.u8(0xAB); }, {0xAB}},
        {"u8 low bits", [](ByteWriter& w) { w.u8(0x1FF); }, {0xFF}},
        {"u8 of -1", [](ByteWriter& w) { w.u8(-1); }, {0xFF}},
        {"u16", [](ByteWriter& w) { w.u16(0x1234); }, {0x34, 0x12}},
        {"u16 low bits", [](ByteWriter& w) { w.u16(0x10005); }, {0x05, 0x00}},
        {"i16 negative", [](ByteWriter& w) { w.i16(-2); }, {0xFE, 0xFF}},
        {"i16 past its range", [](ByteWriter& w) { w.i16(40000); }, {0x40, 0x9C}},
        {"u32", [](ByteWriter& w) { w.u32(0x504C564C); }, {'L', 'V', 'L', 'P'}},
        {"u32 top", [](ByteWriter& w) { w.u32(0xFFFFFFFF); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"i32 negative", [](ByteWriter& w) { w.i32(-65536); }, {0x00, 0x00, 0xFF, 0xFF}},
        {"i32 low bits", [](ByteWriter& w) { w.i32(0x1'0000'0007); }, {0x07, 0, 0, 0}},
        {"raw bytes", [](ByteWriter& w) { w.bytes(B{1, 2, 3}); }, {1, 2, 3}},
        {"nothing", [](ByteWriter& w) { w.bytes(B{}); }, {}},
        {"zeros", [](ByteWriter& w) { w.zeros(3); }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter w;
        c.write(w);
        EXPECT_EQ(w.position(), c.want.size());
        EXPECT_EQ(w.result(), c.want);
    }
}

// Writes 4 + 200000 + START bytes, forcing at least one growth, then patches the first four. The
// samples show growth kept earlier bytes and that u16(99999) keeps only its low 16 bits.
TEST(ByteWriter, GrowsPastItsFirstBufferKeepingWhatWasWritten) {
    ByteWriter w;
    w.i32(0);  // an offset to fill in at the end
    for (int i = 0; i < 100000; ++i) w.u16(i);
    B big(ByteWriter::START, 0x5A);
    w.bytes(big);
    w.i32At(0, -1);

    B got = w.result();
    ASSERT_EQ(got.size(), 4 + 200000 + ByteWriter::START);
    EXPECT_EQ((B{got.begin(), got.begin() + 4}), (B{0xFF, 0xFF, 0xFF, 0xFF}));
    for (int i : {0, 1, 32767, 65535, 99999}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[4 + 2 * i], i & 0xFF);
        EXPECT_EQ(got[5 + 2 * i], (i >> 8) & 0xFF);
    }
    EXPECT_EQ(got.back(), 0x5A);
}

// result copies, so later writes leave an earlier copy unchanged; take moves the bytes out and
// leaves the writer empty and ready for reuse.
TEST(ByteWriter, ResultIsACopyAndTakeEmptiesTheWriter) {
    ByteWriter w;
    w.u8(1);
    B first = w.result();
    w.u8(2);
    EXPECT_EQ(first, B{1});
    EXPECT_EQ(w.result(), (B{1, 2}));

    B taken = std::move(w).take();
    EXPECT_EQ(taken, (B{1, 2}));
    EXPECT_EQ(w.position(), 0u);  // NOLINT(bugprone-use-after-move): take leaves it empty
    w.u8(3);
    EXPECT_EQ(w.result(), B{3});
}

}  // namespace
}  // namespace cubrik
