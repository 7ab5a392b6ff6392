/*
 * Checks the archive helpers against the ZIP format byte by byte: the CRC-32 of known strings,
 * packing a calendar time into the two 16-bit DOS fields, and the layout of an archive of stored
 * files, with its local headers, central directory and end record. The readers below pull
 * little-endian fields out of the bytes so that each offset can be compared with what the format
 * fixes.
 */
#include "cubrik/game/Zip.h"

#include <gtest/gtest.h>

#include <string>

namespace cubrik {
namespace {

Bytes text(const std::string& s) { return {s.begin(), s.end()}; }

std::uint32_t u32At(const Bytes& b, std::size_t at) {
    // Byte 0 is the lowest. The top byte is widened to unsigned 32 bits before the shift by 24,
    // because a promoted int shifted into its sign bit would overflow.
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
           static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
std::uint16_t u16At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

TEST(Zip, Crc32OfKnownInputs) {
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"", 0},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},  // the standard check value
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const auto& [in, want] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(crc32(text(in)), want);
    }
}

TEST(Zip, DosTimeOfALocalTime) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 9;
    t.tm_hour = 17;
    t.tm_min = 45;
    t.tm_sec = 59;
    DosTime d = dosTime(t);
    // Hours take the top five bits (times 2048) and minutes the next six (times 32). Seconds are
    // kept in two-second steps, so 59 becomes 29.
    EXPECT_EQ(d.time, 17 * 2048 + 45 * 32 + 29);
    // The year counts from 1980 in the top seven bits, so 2024 gives 44. tm_mon counts from zero,
    // so March's 2 is stored as 3.
    EXPECT_EQ(d.date, 44 * 512 + 3 * 32 + 9);

    // Seven year bits hold 0 to 127, so years outside 1980 to 2107 are pinned to the nearest end,
    // which the shifts by 9 check.
    t.tm_year = 1970 - 1900;  // before the form's first year
    EXPECT_EQ(dosTime(t).date >> 9, 0);
    t.tm_year = 2200 - 1900;
    EXPECT_EQ(dosTime(t).date >> 9, 127);
}

TEST(Zip, LayoutOfTwoStoredFiles) {
    const ZipFile files[] = {{"a.txt", text("hello")}, {"b/c.bin", {1, 2, 3}}};
    const DosTime when{0x1234, 0x5678};
    Bytes z = zipArchive(files, when);

    // First local header and its file.
    EXPECT_EQ(u32At(z, 0), 0x04034B50u);
    // Version 20, no flags, method 0 (stored), then the given time and date. Both sizes are 5
    // because the data goes in uncompressed.
    EXPECT_EQ(u16At(z, 4), 20);
    EXPECT_EQ(u16At(z, 6), 0);
    EXPECT_EQ(u16At(z, 8), 0);
    EXPECT_EQ(u16At(z, 10), 0x1234);
    EXPECT_EQ(u16At(z, 12), 0x5678);
    EXPECT_EQ(u32At(z, 14), crc32(text("hello")));
    EXPECT_EQ(u32At(z, 18), 5u);
    EXPECT_EQ(u32At(z, 22), 5u);
    EXPECT_EQ(u16At(z, 26), 5);
    EXPECT_EQ(u16At(z, 28), 0);
    EXPECT_EQ(std::string(z.begin() + 30, z.begin() + 40), "a.txthello");
    // The second begins right after.
    const std::size_t second = 30 + 5 + 5;
    EXPECT_EQ(u32At(z, second), 0x04034B50u);
    // The directory comes after the second file's 30-byte header, its 7-character name and its 3
    // bytes: 40 + 40 = 80.
    const std::size_t directory = second + 30 + 7 + 3;

    // Central directory.
    EXPECT_EQ(u32At(z, directory), 0x02014B50u);
    EXPECT_EQ(u16At(z, directory + 4), 20);
    EXPECT_EQ(u16At(z, directory + 6), 20);
    EXPECT_EQ(u16At(z, directory + 12), 0x1234);
    EXPECT_EQ(u32At(z, directory + 16), crc32(text("hello")));
    EXPECT_EQ(u16At(z, directory + 28), 5);
    EXPECT_EQ(u32At(z, directory + 38), 0u);
    // Offset 42 of a directory entry is where its local header starts: 0 for the first file and 40
    // for the second.
    EXPECT_EQ(u32At(z, directory + 42), 0u);
    const std::size_t entry2 = directory + 46 + 5;
    EXPECT_EQ(u32At(z, entry2), 0x02014B50u);
    EXPECT_EQ(u32At(z, entry2 + 42), second);
    EXPECT_EQ(std::string(z.begin() + entry2 + 46, z.begin() + entry2 + 53), "b/c.bin");

    // End of the directory.
    const std::size_t end = entry2 + 46 + 7;
    ASSERT_EQ(z.size(), end + 22);
    EXPECT_EQ(u32At(z, end), 0x06054B50u);
    EXPECT_EQ(u16At(z, end + 4), 0);
    EXPECT_EQ(u16At(z, end + 6), 0);
    EXPECT_EQ(u16At(z, end + 8), 2);
    EXPECT_EQ(u16At(z, end + 10), 2);
    EXPECT_EQ(u32At(z, end + 12), end - directory);
    EXPECT_EQ(u32At(z, end + 16), directory);
    EXPECT_EQ(u16At(z, end + 20), 0);
}

// With no files, both entry counts are 0 and only the 22-byte end record is left.
TEST(Zip, NoFilesIsJustTheDirectoryEnd) {
    Bytes z = zipArchive({}, {});
    ASSERT_EQ(z.size(), 22u);
    EXPECT_EQ(u32At(z, 0), 0x06054B50u);
    EXPECT_EQ(u16At(z, 10), 0);
}

}  // namespace
}  // namespace cubrik
