/*
 * Tests the three forms of a level name. shownName keeps visible text but writes each hidden
 * character as its U+ code between marks. cleanName, for file names, removes bidi controls and
 * turns other controls into spaces. exportBaseName lowercases the name, keeps letters and digits
 * only, cuts it to eight and falls back to level.
 */
#include "cubrik/doc/NameRules.h"

#include <gtest/gtest.h>

#include "cubrik/doc/NameMatch.h"
#include "cubrik/game/Mission.h"

namespace cubrik {
namespace {

// Each hostile name: as shown, as the base of its file name, and as an export's base.
TEST(NameRules, HostileNamesAreShownVisiblyAndNeverReachAFileName) {
    struct Case {
        const char* name;
        const char* shown;
        const char* file;
        const char* exported;
    };
    // Controls become spaces in the file name and vanish from the export base, while bidi controls
    // are removed from both. A broken byte is shown and kept as the replacement character but
    // dropped from the export. A name of a single bidi control becomes Untitled and level.
    const Case cases[] = {
        {"Hall", "Hall", "Hall", "hall"},
        {"Level\u202Egnp.exe", "Level\u2039U+202E\u203Agnp.exe", "Levelgnp.exe", "levelgnp"},
        {"a\u200Eb\u200Fc", "a\u2039U+200E\u203Ab\u2039U+200F\u203Ac", "abc", "abc"},
        {"\u202Ax\u202By\u202Cz\u202D", "\u2039U+202A\u203Ax\u2039U+202B\u203Ay\u2039U+202C\u203Az\u2039U+202D\u203A",
         "xyz", "xyz"},
        {"\u2066in\u2067side\u2068\u2069", "\u2039U+2066\u203Ain\u2039U+2067\u203Aside\u2039U+2068\u203A\u2039U+2069\u203A",
         "inside", "inside"},
        {"two\nlines", "two\u2039U+000A\u203Alines", "two lines", "twolines"},
        {"tab\there\r", "tab\u2039U+0009\u203Ahere\u2039U+000D\u203A", "tab here", "tabhere"},
        {"nul\x01" "bell\x07", "nul\u2039U+0001\u203Abell\u2039U+0007\u203A", "nul bell", "nulbell"},
        {"del\x7F" "c1\u0085\u009F", "del\u2039U+007F\u203Ac1\u2039U+0085\u203A\u2039U+009F\u203A", "del c1", "delc1"},
        // Marks that only look alike stay: they reorder nothing.
        {"\u200Bzero\u00A0width", "\u200Bzero\u00A0width", "\u200Bzero\u00A0width", "zerowidt"},
        {"\u202E", "\u2039U+202E\u203A", "Untitled", "level"},
        {"bad\xFF" "byte", "bad\uFFFDbyte", "bad\uFFFDbyte", "badbyte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownName(c.name), c.shown);
        EXPECT_EQ(cleanName(c.name), c.file);
        EXPECT_EQ(exportBaseName(c.name), c.exported);
    }
}

TEST(NameRules, HiddenCharactersAreTheControlsAndTheBidiControls) {
    // Values at both ends of each hidden range, with neighbours just outside such as 0x2065 and
    // 0x206A on the shown side, fix the ranges exactly.
    const char32_t hidden[] = {0x00, 0x0A, 0x1F, 0x7F, 0x80, 0x9F, 0x200E, 0x200F, 0x202A,
                               0x202E, 0x2066, 0x2069};
    const char32_t shown[] = {0x20, 0x7E, 0xA0, 0x200B, 0x200D, 0x2029, 0x202F, 0x2065, 0x206A, 0xFEFF};
    for (char32_t c : hidden) EXPECT_TRUE(isHiddenChar(c)) << std::hex << unsigned(c);
    for (char32_t c : shown) EXPECT_FALSE(isHiddenChar(c)) << std::hex << unsigned(c);
}

}  // namespace
}  // namespace cubrik
