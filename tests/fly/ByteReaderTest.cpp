/*
 * Tests ByteReader's little-endian reads on a fixed 8-byte buffer. It also checks that reads,
 * seeks and skips past the end throw PastEnd and leave the position where it was.
 */
#include "cubrik/fly/ByteReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace cubrik {
namespace {

TEST(ByteReader, ReadsLittleEndianAndRefusesToReadPastTheEnd) {
    const std::vector<std::uint8_t> b = {0x01, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x82, 0xAA};
    ByteReader r(b);
    EXPECT_EQ(r.u8(), 0x01);
    // FE FF read little-endian is 0xFFFE, which is -2 when signed.
    EXPECT_EQ(r.i16(), -2);
    r.seek(1);
    EXPECT_EQ(r.u16(), 0xFFFE);
    // The bytes 78 56 34 82 give 0x82345678, which is negative as int32.
    EXPECT_EQ(r.i32(), static_cast<std::int32_t>(0x82345678));
    EXPECT_EQ(r.position(), 7u);
    EXPECT_THROW(r.u16(), ByteReader::PastEnd);
    EXPECT_EQ(r.position(), 7u);  // a refused read moves nothing
    EXPECT_EQ(r.u8(), 0xAA);
    EXPECT_THROW(r.u8(), ByteReader::PastEnd);
    // Seeking to the end (8) is allowed, but 9 is not. From 2, skip(6) reaches the end exactly,
    // while skip(7) overshoots.
    EXPECT_NO_THROW(r.seek(8));
    EXPECT_THROW(r.seek(9), ByteReader::PastEnd);
    r.seek(2);
    EXPECT_THROW(r.skip(7), ByteReader::PastEnd);
    EXPECT_NO_THROW(r.skip(6));
    EXPECT_THROW(r.u32(), ByteReader::PastEnd);
    EXPECT_TRUE(r.has(0));
    EXPECT_FALSE(r.has(1));
}

}  // namespace
}  // namespace cubrik
