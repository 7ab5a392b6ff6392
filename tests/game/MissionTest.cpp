/*
 * Checks each piece of a mission export on its own bytes: the short base name and the title taken
 * from a level name, the .msn text, the hog that wraps the level, and the zip holding the .msn and
 * then the hog. When CUBRIK_PYTHON is defined, an outside Python zip reader also opens the whole
 * archive.
 */
#include "cubrik/game/Mission.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace cubrik {
namespace {

// Reads four bytes little-endian. The last byte is widened before its shift by 24, so its top bit
// can't land in a signed int.
std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
           static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// A level file's stand-in: 1005 bytes that differ from each other.
Bytes levelBytes() {
    Bytes b(1005);
    // The cast keeps the low eight bits, so byte 40 holds 283 - 256 = 27.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

TEST(Mission, BaseNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"My Level #2!", "mylevel2"},
        {"\xC3\x9Cn\xC3\xAF" "code", "ncode"},  // Ünïcode
        {"!!!", "level"},
        {"", "level"},
        {"Castle Rock Caverns", "castlero"},
        {"ABCDEFGH", "abcdefgh"},
        {"0123456789", "01234567"},
        // Names Windows keeps for devices get a digit; names near them don't.
        {"Con", "con1"},
        {"N.U.L.", "nul1"},
        {"Aux", "aux1"},
        {"PRN", "prn1"},
        {"Com 1", "com11"},
        {"LPT9", "lpt91"},
        {"Console", "console"},
        {"com10", "com10"},
        {"com0", "com0"},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(exportBaseName(name), want);
    }
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(Mission, Titles) {
    const std::pair<std::string, std::string> cases[] = {
        {"A;B", "A B"},
        {"Line\r\nbreak", "Line  break"},
        {"  padded  ", "padded"},
        {"", "Untitled"},
        {" ;\n ", "Untitled"},
        // 40 characters: the first 25, then trimmed of the space the cut leaves at its end.
        {"The long name of the big cave with a lake", "The long name of the big"},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234"},
        {repeat("a", 25), repeat("a", 25)},
        // The game drops a title over 25 bytes: 25 two-byte letters keep 12, whole.
        {repeat("\xC3\xA9", 25), repeat("\xC3\xA9", 12)},
        {"a" + repeat("\xC3\xA9", 30), "a" + repeat("\xC3\xA9", 12)},
        // The byte cut leaves a space at the end, which goes too.
        {repeat("a", 23) + " " + repeat("\xC3\xA9", 3), repeat("a", 23)},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(missionTitle(name), want);
    }
}

TEST(Mission, MsnFile) {
    // The title's ';' comes out as a space here too.
    EXPECT_EQ(missionFile("level", "A;B"), "name = A B\ntype = normal\nnum_levels = 1\nlevel.rdl\n");
}

TEST(Mission, HogHoldsTheOneLevel) {
    const Bytes level = levelBytes();
    Bytes hog = hogFile("level", level);
    // The hog holds 3 bytes of mark, a 13-byte name field, a 4-byte size and the 1005 level bytes:
    // 3 + 13 + 4 + 1005 = 1025.
    ASSERT_EQ(hog.size(), 1025u);
    EXPECT_EQ(std::string(hog.begin(), hog.begin() + 3), "DHF");
    // The name field is zero-padded: "level.rdl" is 9 bytes, so four zeros follow.
    EXPECT_EQ(std::string(hog.begin() + 3, hog.begin() + 16), std::string("level.rdl\0\0\0\0", 13));
    EXPECT_EQ(u32At(hog, 16), 1005u);
    EXPECT_EQ(Bytes(hog.begin() + 20, hog.end()), level);

    // The longest base name still leaves the name's end mark.
    hog = hogFile("abcdefgh", level);
    // An eight-letter base plus ".rdl" takes 12 of the 13 bytes, leaving one zero to end the name.
    EXPECT_EQ(std::string(hog.begin() + 3, hog.begin() + 16), std::string("abcdefgh.rdl\0", 13));
}

TEST(Mission, ArchiveHoldsTheMsnThenTheHog) {
    const Bytes level = levelBytes();
    const std::string msn = missionFile("level", "Test");
    Bytes zip = missionArchive("level", "Test", level, {100, 200});
    // 0x04034B50 is the zip local-header signature. The header runs 30 bytes, then comes the
    // 9-byte name, then the data.
    EXPECT_EQ(u32At(zip, 0), 0x04034B50u);
    EXPECT_EQ(std::string(zip.begin() + 30, zip.begin() + 39), "level.msn");
    EXPECT_EQ(std::string(zip.begin() + 39, zip.begin() + 39 + msn.size()), msn);
    // The .msn data follows its name byte for byte, so the second header starts right after it.
    const std::size_t second = 30 + 9 + msn.size();
    EXPECT_EQ(u32At(zip, second), 0x04034B50u);
    EXPECT_EQ(std::string(zip.begin() + second + 30, zip.begin() + second + 39), "level.hog");
    const Bytes hog = hogFile("level", level);
    EXPECT_EQ(Bytes(zip.begin() + second + 39, zip.begin() + second + 39 + 1025), hog);
    // Offset 14 of a zip local header holds the entry's CRC-32, here the CRC of the hog's bytes.
    EXPECT_EQ(u32At(zip, second + 14), crc32(hog));
}

#ifdef CUBRIK_PYTHON
// Another program's zip reader opens the archive, checks every entry's CRC and finds the
// mission's files as the game expects them.
TEST(Mission, ArchiveOpensInAnIndependentZipReader) {
    namespace fs = std::filesystem;
    // The process id keeps separate test processes from sharing one directory.
    const fs::path dir = fs::temp_directory_path() / ("cubrik-mission-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Bytes level = levelBytes();
    const Bytes zip = missionArchive("mylevel2", "My Level #2!", level);
    std::ofstream(dir / "a.zip", std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    std::ofstream(dir / "a.rdl", std::ios::binary)
        .write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));

    // Each path and the title are wrapped in double quotes so that the shell keeps "My Level #2!"
    // as one argument despite its spaces.
    const std::string command = std::string("\"") + CUBRIK_PYTHON + "\" \"" + CUBRIK_FIXTURES +
                                "/game/check_mission.py\" \"" + (dir / "a.zip").string() + "\" \"" +
                                (dir / "a.rdl").string() + "\" mylevel2 \"My Level #2!\"";
    const int status = std::system(command.c_str());
    // The directory is removed before the assertion, so a failing check doesn't leave it behind.
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << command;
}
#endif

}  // namespace
}  // namespace cubrik
