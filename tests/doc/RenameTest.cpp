/*
 * Tests renameInDocument, which rewrites only the level name in a document's text. Every other
 * member keeps its value and order, including members the reader doesn't know, and the compact
 * snapshot and geometry lines keep their layout. Giving the same name yields no text, and any text
 * readDocument refuses is refused.
 */
#include "cubrik/doc/Rename.h"

#include "Helpers.h"
#include "cubrik/doc/Document.h"

#include <gtest/gtest.h>

using namespace cubrik;
using namespace cubrik::test;

namespace {

// A document with members the editor doesn't know, snapshots and a geometry cache.
std::string richDocument() {
    Json level = levelJson(Json::array({roomJson("a"), roomJson("b", 40)}));
    level["futureField"] = Json{{"kept", true}};
    Json doc = documentJson(level);
    doc["extra"] = "from a later version";
    std::string text = jsonText(doc, 1);
    // Indented jsonText ends in the closing brace. Popping it and any newlines before it lets
    // snapshots and geometry be appended as further top-level members before a new brace.
    text.pop_back();
    while (text.back() == '\n') text.pop_back();
    // The snapshot holds a level of its own named Hall, so the comparison below shows only the
    // top-level level's name changes.
    Json snapshot{{"id", "s1"}, {"name", "First"}, {"at", 1700000000000}, {"level", levelJson(Json::array({roomJson("a")}))}};
    text += ",\n \"snapshots\": [\n  " + jsonText(snapshot) + "\n ],\n \"geometry\": {\"key\":\"k\",\"rooms\":[[1,2,3]]}\n}";
    return text;
}

}  // namespace

TEST(RenameInDocument, ChangesOnlyTheNameAndKeepsTheLayout) {
    std::string before = richDocument();
    // First checks that the hand-built text is a document readDocument accepts.
    ASSERT_TRUE(readDocument(before, countingIds()).ok());
    auto renamed = renameInDocument(before, "Great Hall", countingIds());
    ASSERT_TRUE(renamed.ok()) << renamed.message();
    // The result is a status holding an optional text, and a value here means the name changed.
    ASSERT_TRUE(renamed->has_value());
    const std::string& after = **renamed;
    Json a = Json::parse(after), b = Json::parse(before);
    EXPECT_EQ(a["level"]["name"], "Great Hall");
    b["level"]["name"] = "Great Hall";
    EXPECT_EQ(a, b);  // every other member kept, in its order
    // Snapshots and geometry stay compact: one line each.
    EXPECT_NE(after.find("\n  {\"id\":\"s1\""), std::string::npos) << after;
    EXPECT_NE(after.find("\n \"geometry\": {\"key\":\"k\",\"rooms\":[[1,2,3]]}\n}"), std::string::npos) << after;
    EXPECT_NE(after.find("\n  \"futureField\": {"), std::string::npos);
    auto read = readDocument(after, countingIds());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->level->name, "Great Hall");
    ASSERT_TRUE(read->snapshots);
    EXPECT_EQ(read->snapshots->size(), 1u);
}

// Renaming to the current name Hall gives success with no text, so there is nothing to write.
TEST(RenameInDocument, SameNameWritesNothing) {
    auto renamed = renameInDocument(richDocument(), "Hall", countingIds());
    ASSERT_TRUE(renamed.ok());
    EXPECT_FALSE(renamed->has_value());
}

TEST(RenameInDocument, RefusesWhatTheReaderRefuses) {
    for (const char* bad : {"", "not json", "{}", R"({"format":"other","version":1,"level":{}})", "[1,2]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(renameInDocument(bad, "New", countingIds()).ok());
    }
}
