/*
 * Tests the UTF-8 helpers. firstChars counts characters rather than bytes. decode turns each byte
 * of a bad sequence into REPLACEMENT_CHAR, and encode writes code points back out as UTF-8.
 */
#include "cubrik/doc/Text.h"

#include <gtest/gtest.h>

namespace cubrik {
namespace {

TEST(Text, FirstCharsNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t n;
        std::string expected;
    };
    const Case cases[] = {
        {"Hall", 2, "Ha"},
        {"Hall", 10, "Hall"},
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},          // "été": two-byte letters count once
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},  // a four-byte character
        {"\xFF\xFEz", 2, "\xFF\xFE"},                  // broken bytes count one each
        {"\xE2\x82", 1, "\xE2"},                       // a cut-off sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(firstChars(c.text, c.n), c.expected);
    }
}

TEST(Text, DecodeRefusesOverlongAndSurrogateForms) {
    // The overlong two-byte form yields one replacement per byte, and so does the three-byte
    // surrogate form.
    EXPECT_EQ(decode("\xC0\xAF"), (std::u32string{REPLACEMENT_CHAR, REPLACEMENT_CHAR}));
    EXPECT_EQ(decode("\xED\xA0\x80"), std::u32string(3, REPLACEMENT_CHAR));
    EXPECT_EQ(decode("a\xE2\x82\xAC"), U"a\u20AC");
    EXPECT_EQ(encode(U"a\u20AC\U0001F600"), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(Text, LowerCase) {
    // U+00D7 has no lower case and stays the same. U+0178 maps to U+00FF, which lies outside its
    // own block.
    EXPECT_EQ(lowerCase(U"Hall 2 \u00C4\u00D7\u0100\u0139\u0178\u0391\u0416\u0401"),
              U"hall 2 \u00E4\u00D7\u0101\u013A\u00FF\u03B1\u0436\u0451");
}

}  // namespace
}  // namespace cubrik
