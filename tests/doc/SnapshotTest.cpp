/*
 * Tests how snapshot lists are read from JSON. readSnapshots looks at no more than the first 100
 * entries, checks each one and drops any that fail. readSnapshotsKeeping does the same but also
 * returns, as serialized text, every entry it did not show. Each test starts from the well-formed
 * entry built by snapshotJson and changes one field, then checks the count or the field values
 * that come back.
 */
#include "cubrik/doc/Snapshot.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Helpers.h"

namespace cubrik {
namespace {

using test::countingIds;

// A snapshot that passes every check: a short id, a name, a non-negative time and a level with one
// room made by the shared helpers.
Json snapshotJson(const std::string& id) {
    return Json{{"id", id}, {"name", "Before " + id}, {"at", 1734180000000},
                {"level", test::levelJson(Json::array({test::roomJson("a")}))}};
}

// There are 150 entries, and entry 5 gets a 17-character id, which is one more than the 16 that
// EachCheck accepts. Only entries 0 to 99 are considered. Dropping s5 leaves 99, so index 5 now
// holds s6 and the last entry is s99.
TEST(Snapshot, OnlyTheFirst100AreConsideredAndBadOnesDropped) {
    Json list = Json::array();
    for (int i = 0; i < 150; ++i) list.push_back(snapshotJson("s" + std::to_string(i)));
    list[5]["id"] = std::string(17, 'x');
    Snapshots read = readSnapshots(list, countingIds());
    ASSERT_EQ(read.size(), 99u);
    EXPECT_EQ(read[4].id, "s4");
    EXPECT_EQ(read[5].id, "s6");
    EXPECT_EQ(read.back().id, "s99");
    EXPECT_EQ(read[0].name, "Before s0");
    EXPECT_EQ(read[0].at, 1734180000000.0);
    EXPECT_EQ(read[0].level->rooms.size(), 1u);
}

// The kept list holds entries in stored order. First comes the refused entry 5, then entries 100
// to 102, which lie past the first 100. Each is text that parses back to exactly the JSON that was
// stored.
TEST(Snapshot, EntriesNotShownAreKeptAsTheyStand) {
    Json list = Json::array();
    for (int i = 0; i < 103; ++i) list.push_back(snapshotJson("s" + std::to_string(i)));
    list[5]["id"] = std::string(17, 'x');
    SnapshotsRead read = readSnapshotsKeeping(list, countingIds());
    ASSERT_EQ(read.shown.size(), 99u);
    ASSERT_EQ(read.kept.size(), 4u);
    EXPECT_EQ(Json::parse(read.kept[0]), list[5]);
    EXPECT_EQ(Json::parse(read.kept[1]), list[100]);
    EXPECT_EQ(Json::parse(read.kept[3]), list[102]);
}

TEST(Snapshot, EachCheck) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        bool kept;
    };
    const Case cases[] = {
        {"as stored", [](Json&) {}, true},
        {"not an object", [](Json& s) { s = "s"; }, false},
        {"no id", [](Json& s) { s.erase("id"); }, false},
        {"empty id", [](Json& s) { s["id"] = ""; }, false},
        {"id with a dot", [](Json& s) { s["id"] = "a.b"; }, false},
        {"id of 16", [](Json& s) { s["id"] = std::string(16, 'Z'); }, true},
        {"no name", [](Json& s) { s.erase("name"); }, false},
        {"name a number", [](Json& s) { s["name"] = 1; }, false},
        {"no time", [](Json& s) { s.erase("at"); }, false},
        {"time before 1970", [](Json& s) { s["at"] = -1; }, false},
        {"time 0", [](Json& s) { s["at"] = 0; }, true},
        {"latest time", [](Json& s) { s["at"] = 8.64e15; }, true},
        {"past the latest time", [](Json& s) { s["at"] = 8.64e15 + 2; }, false},
        {"time as text", [](Json& s) { s["at"] = "5"; }, false},
        {"no level", [](Json& s) { s.erase("level"); }, false},
        {"level refused", [](Json& s) { s["level"]["light"] = 7; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json s = snapshotJson("k");
        c.change(s);
        EXPECT_EQ(readSnapshots(Json::array({s}), countingIds()).size(), c.kept ? 1u : 0u);
    }
    // If the input is an object rather than an array, the result is empty instead of an error.
    EXPECT_TRUE(readSnapshots(Json::object(), countingIds()).empty());
}

// An empty name is replaced with "Snapshot". A 61-character name is cut to 60 characters.
TEST(Snapshot, NamesAreCutAndFilledIn) {
    Json list = {snapshotJson("a"), snapshotJson("b")};
    list[0]["name"] = "";
    list[1]["name"] = std::string(61, 'n');
    Snapshots read = readSnapshots(list, countingIds());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Snapshot");
    EXPECT_EQ(read[1].name, std::string(60, 'n'));
}

// A JPEG or PNG data URL with base64 characters and '=' padding is kept, even when its payload is
// empty. GIF, spaces and quotes are refused. The whole string must stay under 200000 characters:
// 199999 passes and 200000 does not.
TEST(Snapshot, PicturesAreKeptOnlyWhenWellFormed) {
    const std::string JPEG = "data:image/jpeg;base64,";
    const std::pair<std::string, bool> cases[] = {
        {JPEG + "/9j/4AAQ+w==", true},
        {"data:image/png;base64,iVBORw0KGgo=", true},
        {JPEG, true},
        {"data:image/gif;base64,R0lGOD", false},
        {JPEG + "abc def", false},
        {JPEG + "abc\"", false},
        {JPEG + std::string(200000 - 1 - JPEG.size(), 'A'), true},
        {JPEG + std::string(200000 - JPEG.size(), 'A'), false},
    };
    for (const auto& [preview, kept] : cases) {
        SCOPED_TRACE(preview.substr(0, 40));
        Json s = snapshotJson("p");
        s["preview"] = preview;
        Snapshots read = readSnapshots(Json::array({s}), countingIds());
        ASSERT_EQ(read.size(), 1u);  // a bad picture drops only the picture
        EXPECT_EQ(read[0].preview.has_value(), kept);
    }
}

}  // namespace
}  // namespace cubrik
