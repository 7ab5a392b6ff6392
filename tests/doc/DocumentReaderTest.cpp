/*
 * Checks readDocument on text: what it refuses and with which message, which older versions it
 * takes, and how it treats the extras kept beside the level. The refusal cases cover text that
 * isn't JSON, JSON that isn't a cubrik document, a newer version, and a missing or unusable level.
 * Malformed extras are dropped rather than refused. Nesting past 256 levels is refused wherever it
 * lies, even when the text is cut off mid-value.
 */
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Helpers.h"
#include "cubrik/doc/Document.h"

namespace cubrik {
namespace {

using test::countingIds;
using test::documentJson;
using test::levelJson;
using test::roomJson;

Json smallDocument() { return documentJson(levelJson(Json::array({roomJson("a"), roomJson("b", 20)}))); }

TEST(DocumentReader, RefusalsSayWhatIsWrong) {
    const std::string NOT_JSON = "It isn't a .cubrik file (it can't be read as one).";
    const std::string NOT_OURS = "It isn't a .cubrik file.";
    const std::string NEWER = "It was saved by a newer editor than this one.";
    // Starts from a readable document and makes one change, so each case fails for that change
    // alone.
    auto changed = [](const std::function<void(Json&)>& change) {
        Json doc = smallDocument();
        change(doc);
        return jsonText(doc);
    };
    // Empty text, cut-off text, text after the value and a trailing comma can't be parsed. Valid
    // JSON that isn't an object with format "cubrik" isn't ours. 1.0000001, a missing version and
    // the text "1" all read as newer. Boxes are counted from 1, so rooms[1] is named Box 2.
    const std::pair<std::string, std::string> cases[] = {
        {"", NOT_JSON},
        {"{\"format\":", NOT_JSON},
        {"{} x", NOT_JSON},
        {"{\"format\":\"cubrik\",}", NOT_JSON},
        {"[]", NOT_OURS},
        {"\"cubrik\"", NOT_OURS},
        {changed([](Json& d) { d.erase("format"); }), NOT_OURS},
        {changed([](Json& d) { d["format"] = "vantle"; }), NOT_OURS},
        {changed([](Json& d) { d["format"] = Json::array({"cubrik"}); }), NOT_OURS},
        {changed([](Json& d) { d["version"] = 2; }), NEWER},
        {changed([](Json& d) { d["version"] = 1.0000001; }), NEWER},
        {changed([](Json& d) { d.erase("version"); }), NEWER},
        {changed([](Json& d) { d["version"] = "1"; }), NEWER},
        {changed([](Json& d) { d.erase("level"); }), "It has no level in it."},
        {changed([](Json& d) { d["level"]["rooms"][1]["x"] = 30000.4; }),
         "Box 2's x isn't a number the editor can use."},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        auto read = readDocument(text, countingIds());
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.message(), message);
    }
}

TEST(DocumentReader, OlderVersionsRead) {
    // Versions 1, 0, 0.5 and -3 all read.
    for (double version : {1.0, 0.0, 0.5, -3.0}) {
        Json doc = smallDocument();
        doc["version"] = version;
        EXPECT_TRUE(readDocument(jsonText(doc), countingIds()).ok()) << version;
    }
}

TEST(DocumentReader, KeepsWhatTheEditorKeepsWithTheLevel) {
    // segments, preview and geometry come back as given. An unknown key is ignored, and a document
    // without snapshots reads with an empty list rather than none.
    Json doc = smallDocument();
    doc["segments"] = 12;
    doc["preview"] = "data:image/jpeg;base64,/9j/";
    doc["geometry"] = Json::parse(R"({"key":"k","rooms":[{"$r":0}],"segs":[{"lo":[0,0,0.5]}]})");
    doc["somethingNew"] = {1, 2};
    auto read = readDocument(jsonText(doc), countingIds());
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read->segments, 12);
    EXPECT_EQ(read->preview, "data:image/jpeg;base64,/9j/");
    ASSERT_TRUE(read->geometry);
    EXPECT_EQ(*read->geometry, doc["geometry"]);
    EXPECT_EQ(read->level->name, "Hall");
    ASSERT_TRUE(read->snapshots);
    EXPECT_TRUE(read->snapshots->empty());
}

TEST(DocumentReader, MalformedExtrasAreLeftOut) {
    Json doc = smallDocument();
    // A fractional count, a preview of another form, snapshots that aren't a list and an over-deep
    // geometry each leave just that extra out.
    doc["segments"] = 2.5;
    doc["preview"] = "http://example.org/a.jpg";
    doc["snapshots"] = "none";
    Json deep = Json::array();
    // This gives 101 nested arrays, within the reader's nesting limit, so the document still reads
    // and only the geometry is dropped.
    for (int i = 0; i < 100; ++i) deep = Json::array({deep});
    doc["geometry"] = deep;
    auto read = readDocument(jsonText(doc), countingIds());
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_FALSE(read->segments);
    EXPECT_FALSE(read->preview);
    EXPECT_TRUE(read->snapshots->empty());
    EXPECT_FALSE(read->geometry);  // deeper than any cache: dropped, the level builds afresh
}

// Far deeper nesting than any document has is refused before it is built in memory, wherever
// it lies; copying or walking such values recursively would overflow the stack.
TEST(DocumentReader, DeepNestingIsRefused) {
    const std::string DEEP = "It nests lists and objects more than 256 deep, which no level document does.";
    const std::string ROOM = R"({"id":"a","name":"a","x":0,"y":0,"z":0,"w":20,"h":20,"d":20)";
    // nested(n) gives n openers and then n closers.
    auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    // unclosed ends the text mid-value, so the depth refusal must come before the parse failure.
    auto unclosed = [](const std::string& open, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        return s;
    };
    const std::string head = R"({"format":"cubrik","version":1,)";
    // The first two cases put the deep value beside the rooms and inside a room. In the depth
    // count, the document object is 1 and the level 2, so 254 lists reach 256 and read, while 255
    // lists reach 257 and are refused.
    const std::pair<std::string, std::string> cases[] = {
        {head + R"("level":{"name":"x","extra":)" + nested(50000) + R"(,"rooms":[)" + ROOM + "}]}}", DEEP},
        {head + R"("level":{"name":"x","rooms":[)" + ROOM + R"(,"extra":)" + nested(50000) + "}]}}", DEEP},
        {head + R"("level":{"rooms":[]},"geometry":)" + nested(100000) + "}", DEEP},
        {head + R"("geometry":)" + unclosed("[", 200000), DEEP},
        {head + R"("geometry":)" + unclosed("{\"a\":", 200000), DEEP},
        // 256 deep in all (the document, its level, and 254 lists) still reads.
        {head + R"("level":{"extra":)" + nested(254) + R"(,"rooms":[]}})", ""},
        {head + R"("level":{"extra":)" + nested(255) + R"(,"rooms":[]}})", DEEP},
        // Brackets in texts are not nesting.
        {head + R"("level":{"name":")" + std::string(1000, '[') + R"(\"[","rooms":[]}})", ""},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        auto read = readDocument(text, countingIds());
        // An empty expected message means the text must read.
        EXPECT_EQ(read.ok() ? "" : read.message(), message);
    }
}

}  // namespace
}  // namespace cubrik
