/*
 * Checks summarize, which pulls a level document's name, room count, segment count and preview
 * picture from its text, and entryOf, which combines that summary with a file name, time and size
 * into a LevelEntry for the levels list. When summarize gives nothing, the entry is broken and
 * named after the file's stem. A document that parses but has no usable level object is broken
 * too, yet keeps its segments and picture. The cases fix which top-level members count, how values
 * of the wrong type are ignored, how the name is trimmed and cut, and how deep nesting is treated.
 */
#include "cubrik/host/levels/DocumentSummary.h"

#include <gtest/gtest.h>

#include <string>

namespace cubrik::host::levels {
namespace {

// Data URLs of the two picture kinds the summary keeps; a gif URL in the cases is dropped.
const std::string PNG = "data:image/png;base64,iVBORw0KGgo=";
const std::string JPEG = "data:image/jpeg;base64,/9j/4AAQ";

// Every entry is listed as Mine.cubrik modified at 1234, so a broken or unnamed document shows the
// stem Mine.
LevelEntry listed(const std::string& text) {
    return entryOf("Mine.cubrik", 1234, text.size(), summarize(text));
}

struct Want {
    std::string name;
    std::uint64_t rooms;
    std::optional<std::uint64_t> segments;
    std::optional<std::string> preview;
    bool broken;
};

void expectEntry(const LevelEntry& e, const Want& w) {
    EXPECT_EQ(e.file, "Mine.cubrik");
    EXPECT_EQ(e.name, w.name);
    EXPECT_EQ(e.modified, 1234);
    EXPECT_EQ(e.rooms, w.rooms);
    EXPECT_EQ(e.segments, w.segments);
    EXPECT_EQ(e.preview, w.preview);
    EXPECT_EQ(e.broken, w.broken);
}

TEST(DocumentSummary, ReadsTheFourMembersOfADocument) {
    struct Case { std::string text; Want want; };
    const Case cases[] = {
        {R"({"format":"cubrik","level":{"name":" Hall ","rooms":[{},{"a":[1,2]},3]},"segments":42,"preview":")" + PNG + R"("})",
         {"Hall", 3, 42, PNG, false}},
        {R"({"preview":")" + JPEG + R"(","segments":0,"format":"cubrik","level":{"rooms":[]}})",
         {"Mine", 0, 0, JPEG, false}},
        // rooms that isn't a list still makes a level, with no rooms counted
        {R"({"format":"cubrik","level":{"rooms":{"a":1}}})", {"Mine", 0, {}, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":null}})", {"Mine", 0, {}, {}, false}},
        // a level without rooms is broken, but still shows its segments and picture
        {R"({"format":"cubrik","level":{"name":"Hall"},"segments":7,"preview":")" + PNG + R"("})",
         {"Hall", 0, 7, PNG, true}},
        {R"({"format":"cubrik","level":[1],"segments":7})", {"Mine", 0, 7, {}, true}},
        {R"({"format":"cubrik"})", {"Mine", 0, {}, {}, true}},
        // segments must be a whole number from 0 to 2^64 - 1
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":12.5})", {"Mine", 0, {}, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":-3})", {"Mine", 0, {}, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":12.0})", {"Mine", 0, 12, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":1e2})", {"Mine", 0, 100, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":"7"})", {"Mine", 0, {}, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":18446744073709551615})",
         {"Mine", 0, 18446744073709551615ull, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"segments":18446744073709551616})",
         {"Mine", 0, {}, {}, false}},
        // only PNG and JPEG pictures
        {R"({"format":"cubrik","level":{"rooms":[]},"preview":"data:image/gif;base64,R0lG"})",
         {"Mine", 0, {}, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[]},"preview":{"a":")" + PNG + R"("}})",
         {"Mine", 0, {}, {}, false}},
        // a name of white space only, or not a text, gives the stem
        {R"({"format":"cubrik","level":{"name":" \t\u00a0\u3000 ","rooms":[]}})", {"Mine", 0, {}, {}, false}},
        {R"({"format":"cubrik","level":{"name":5,"rooms":[]}})", {"Mine", 0, {}, {}, false}},
        // members of nested objects don't count, and a repeated member replaces the first
        {R"({"format":"cubrik","x":{"level":{"name":"No","rooms":[1]}},"level":{"rooms":[1,2]}})",
         {"Mine", 2, {}, {}, false}},
        {R"({"format":"cubrik","level":{"name":"A","rooms":[1]},"level":{"rooms":[1,2]}})",
         {"Mine", 2, {}, {}, false}},
        {R"({"format":"cubrik","level":{"rooms":[[1,2],[3]],"x":{"rooms":[1,2,3,4]}}})",
         {"Mine", 2, {}, {}, false}},
    };
    // SCOPED_TRACE adds the document text to any failure, since all cases share one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectEntry(listed(c.text), c.want);
    }
}

TEST(DocumentSummary, AnythingButALevelDocumentIsBrokenUnderItsStem) {
    // Each text is empty, not JSON, not an object, cut off, followed by extra text, not UTF-8, or
    // lacks a format member equal to "cubrik" in exactly that case.
    const std::string texts[] = {
        "", "not json", "[1,2]", "\"cubrik\"", R"({"format":"cubrik")",
        R"({"format":"other","level":{"name":"Hall","rooms":[1]},"segments":4,"preview":")" + PNG + R"("})",
        R"({"level":{"name":"Hall","rooms":[1]}})", R"({"format":"CUBRIK","level":{"rooms":[]}})",
        R"({"format":"cubrik","level":{"rooms":[]}} trailing)",
        "{\"format\":\"cubrik\",\"level\":{\"name\":\"\xff\",\"rooms\":[]}}",  // not UTF-8
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(summarize(text).has_value());
        expectEntry(listed(text), {"Mine", 0, {}, {}, true});
    }
}

TEST(DocumentSummary, LevelNameIsTrimmedAndCutToSixtyCharacters) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    std::string name;
    for (int i = 0; i < 70; ++i) name += emoji;
    const auto e = listed(R"({"format":"cubrik","level":{"name":"  )" + name + R"(  ","rooms":[]}})");
    // Seventy four-byte characters lose the surrounding spaces and are cut to sixty characters,
    // which is 240 bytes, so no character is split.
    EXPECT_EQ(e.name, name.substr(0, 60 * emoji.size()));

    const auto bom = listed("{\"format\":\"cubrik\",\"level\":{\"name\":\"\xEF\xBB\xBFHall\",\"rooms\":[]}}");
    EXPECT_EQ(bom.name, "\xEF\xBB\xBFHall");  // passed on as it stands
}

// The editor refuses a document nested far deeper than any level is, so the list shows it as
// broken rather than healthy.
TEST(DocumentSummary, DeepNestingListsAsBroken) {
    // nested(n) puts n arrays inside each other: n open brackets followed by n closing ones.
    auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    // With nested(255), the outer object, the level object and the rooms array add three levels,
    // for 258 in all; placed under extra, it is 257. Both exceed the 256 allowed, so the whole
    // entry is broken and loses its name and segments too.
    for (const std::string& deep : {nested(100000), nested(255)}) {
        SCOPED_TRACE(deep.size());
        expectEntry(listed(R"({"format":"cubrik","level":{"rooms":[)" + deep + "]}}"),
                    {"Mine", 0, {}, {}, true});
        expectEntry(listed(R"({"format":"cubrik","segments":3,"level":{"name":"Hall","extra":)" +
                           deep + R"(,"rooms":[]}})"),
                    {"Mine", 0, {}, {}, true});
    }
    // 256 deep in all still lists.
    expectEntry(listed(R"({"format":"cubrik","level":{"name":"Hall","extra":)" + nested(254) +
                       R"(,"rooms":[1]}})"),
                {"Hall", 1, {}, {}, false});
}

}  // namespace
}  // namespace cubrik::host::levels
