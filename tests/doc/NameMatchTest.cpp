/*
 * Tests cleanName, which turns a level name into a file-name base, and namedFor, which tells
 * whether a file name belongs to a level. The file's base, less a .cubrik extension and an
 * optional single space plus digits, must equal the cleaned level name. Case is ignored in both
 * the base and the extension.
 */
#include "cubrik/doc/NameMatch.h"

#include <gtest/gtest.h>

namespace cubrik {
namespace {

TEST(NameMatch, CleanName) {
    const std::pair<std::string, std::string> cases[] = {
        {"Hall", "Hall"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a b c d e f g h i j"},
        {"tab\there", "tab here"},
        {"  ..hidden  ", "hidden"},
        {" .. x", "x"},                 // trimmed, dots off, trimmed again
        {". . x", ". x"},               // dots come off the start once only
        {"a..b", "a.b"},
        {"a...b", "a..b"},              // pairs are halved, from the left
        {"a....b", "a..b"},
        {"", "Untitled"},
        {" ... ", "Untitled"},
        {"///", "Untitled"},
        {std::string(59, 'x') + " yz", std::string(59, 'x')},  // cut to 60, then trimmed
        {"\xC3\x89t\xC3\xA9 ", "\xC3\x89t\xC3\xA9"},
    };
    for (const auto& [name, clean] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cleanName(name), clean);
    }
}

TEST(NameMatch, FileNamedForLevel) {
    struct Case {
        const char* file;
        const char* level;
        bool match;
    };
    // An empty or blank level name cleans to Untitled, so untitled files match it. x..y cleans to
    // x.y, showing the file is compared with the cleaned name, not the raw one.
    const Case cases[] = {
        {"hall 2.cubrik", "Hall", true},
        {"Hall.cubrik", "Hall", true},
        {"HALL.CUBRIK", "hall", true},
        {"hall", "Hall", true},
        {"hall 12", "Hall", true},
        {"hall 2 .cubrik", "Hall", false},
        {"hall  2.cubrik", "Hall", false},
        {"hall 2a.cubrik", "Hall", false},
        {"hall .cubrik", "Hall", false},
        {"hall2.cubrik", "Hall", false},
        {"halls.cubrik", "Hall", false},
        {"hall.cubrik.cubrik", "Hall", false},
        {"a b.cubrik", "a/b", true},
        {"untitled.cubrik", "", true},
        {"untitled 3.cubrik", "  ", true},
        {"\xC3\xA9t\xC3\xA9.cubrik", "\xC3\x89T\xC3\x89", true},
        {"x.y.cubrik", "x..y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.level);
        EXPECT_EQ(namedFor(c.file, c.level), c.match);
    }
}

}  // namespace
}  // namespace cubrik
