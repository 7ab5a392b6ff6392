#include "cubrik/game/Preamble.h"

#include <gtest/gtest.h>

#include "ByteImage.h"

namespace cubrik {
namespace {

using test::ByteImage;

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(Preamble, WrittenNames) {
    const std::string e = "\xC3\xA9";        // é, two bytes
    const std::string ka = "\xE3\x81\x8B";  // か, three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // 𝄞, four bytes
    const std::pair<std::string, std::string> cases[] = {
        {"", "Untitled"},
        {"Test", "Test"},
        // The game's line read stops at 35 bytes; the name and its end mark must fit in them.
        {repeat("a", 34), repeat("a", 34)},
        {repeat("a", 35), repeat("a", 34)},
        {repeat("abcde", 10), repeat("abcde", 6) + "abcd"},  // 50 characters
        // Cut further at a character's end so that their UTF-8 fits 34 bytes.
        {repeat(ka, 20), repeat(ka, 11)},
        {repeat(e, 20), repeat(e, 17)},
        {"a" + repeat(e, 20), "a" + repeat(e, 16)},
        {"ab" + repeat(clef, 10), "ab" + repeat(clef, 8)},
        {repeat("a", 33) + e, repeat("a", 33)},
        {repeat("a", 32) + e + "b", repeat("a", 32) + e},
        // What would end the name early for a reader of the file.
        {std::string("a\0b\nc\rd", 7), "a b c d"},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        const std::string got = writtenLevelName(name);
        EXPECT_EQ(got, want);
        EXPECT_LE(got.size(), WRITTEN_NAME_BYTES);
    }
}

TEST(Preamble, NameThenModelNames) {
    ByteImage want;
    want.text("Test").u8(0).i16(25);
    for (std::string_view pof : POF_NAMES) want.text(std::string(pof)).zeros(13 - pof.size());
    ASSERT_EQ(want.size(), 332u);
    EXPECT_EQ(preamble("Test"), want.b);
    EXPECT_EQ(preamble("").size(), 8 + 1 + 2 + 325u);
}

TEST(Preamble, ModelNamesAsEveryLevelOfTheFirstGameLists) {
    EXPECT_EQ(POF_NAMES.front(), "robot09.pof");
    EXPECT_EQ(POF_NAMES[11], "robot09.pof");  // the repeats stand
    EXPECT_EQ(POF_NAMES[20], "robot16.pof");
    EXPECT_EQ(POF_NAMES.back(), "robot43.pof");
    for (std::string_view pof : POF_NAMES) EXPECT_LT(pof.size(), POF_NAME_BYTES) << pof;
}

}  // namespace
}  // namespace cubrik
