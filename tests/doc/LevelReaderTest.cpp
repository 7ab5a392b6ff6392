/*
 * Tests readLevel, which turns a level's JSON into a Blockout or refuses it with one message. The
 * first failure in reading order is the one reported, and numbers are bounds-checked before they
 * are rounded. Optional fields fall back to defaults when they are unknown or have the wrong type,
 * and duplicate room ids are replaced with ids drawn from the given source. No input may make it
 * throw. Most cases start from the same three-room level and change one thing, and countingIds
 * makes drawn ids predictable.
 */
#include "cubrik/doc/LevelReader.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Helpers.h"

namespace cubrik {
namespace {

using test::countingIds;
using test::levelJson;
using test::roomJson;

// A level of three rooms a, b, c, changed by the case.
Json levelWith(const std::function<void(Json&)>& change) {
    // Each room is valid as built, so a refusal can only come from the case's change.
    Json level = levelJson(Json::array({roomJson("a", 0), roomJson("b", 20), roomJson("c", 40)}));
    change(level);
    return level;
}

TEST(LevelReader, RefusalsSayWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::string message;
    };
    // This is the shared tail of every number refusal. The words before it name the field as the
    // editor says it, such as width for w, turn for rot and sides for sideCount.
    const std::string NUMBER = " isn't a number the editor can use.";
    // Boxes are numbered from 1 in messages, so rooms[1] is Box 2. The raw value is checked before
    // any rounding, which is why x 30000.4 and height 0.6 are refused although they would round
    // into range. A required number that is missing, null, text or true is refused. Optional
    // fields such as sideCount and maxSegment may be left out, but an explicit null is still
    // refused.
    const Case cases[] = {
        {"no rooms", [](Json& l) { l.erase("rooms"); }, "It has no level in it."},
        {"rooms not a list", [](Json& l) { l["rooms"] = Json::object(); }, "It has no level in it."},
        {"level not an object", [](Json& l) { l = Json::array(); }, "It has no level in it."},
        {"light too high", [](Json& l) { l["light"] = 1.5; }, "The light" + NUMBER},
        {"light below 0", [](Json& l) { l["light"] = -0.01; }, "The light" + NUMBER},
        {"light as text", [](Json& l) { l["light"] = "0.5"; }, "The light" + NUMBER},
        {"light null", [](Json& l) { l["light"] = nullptr; }, "The light" + NUMBER},
        {"room not an object", [](Json& l) { l["rooms"][1] = 5; }, "Box 2 isn't a box."},
        {"id missing", [](Json& l) { l["rooms"][2].erase("id"); }, "Box 3's id isn't text."},
        {"id a number", [](Json& l) { l["rooms"][0]["id"] = 7; }, "Box 1's id isn't text."},
        {"name missing", [](Json& l) { l["rooms"][0].erase("name"); }, "Box 1's name isn't text."},
        {"x past the bound", [](Json& l) { l["rooms"][0]["x"] = 30000.4; }, "Box 1's x" + NUMBER},
        {"x below the bound", [](Json& l) { l["rooms"][0]["x"] = -30000.5; }, "Box 1's x" + NUMBER},
        {"x as text", [](Json& l) { l["rooms"][0]["x"] = "3"; }, "Box 1's x" + NUMBER},
        {"x null", [](Json& l) { l["rooms"][0]["x"] = nullptr; }, "Box 1's x" + NUMBER},
        {"x true", [](Json& l) { l["rooms"][0]["x"] = true; }, "Box 1's x" + NUMBER},
        {"y missing", [](Json& l) { l["rooms"][1].erase("y"); }, "Box 2's y" + NUMBER},
        {"z huge", [](Json& l) { l["rooms"][0]["z"] = 1e300; }, "Box 1's z" + NUMBER},
        {"width 0", [](Json& l) { l["rooms"][0]["w"] = 0; }, "Box 1's width" + NUMBER},
        {"height 0.6", [](Json& l) { l["rooms"][0]["h"] = 0.6; }, "Box 1's height" + NUMBER},
        {"depth 30001", [](Json& l) { l["rooms"][0]["d"] = 30001; }, "Box 1's depth" + NUMBER},
        {"turn past 360", [](Json& l) { l["rooms"][0]["rot"] = {0, 360.5, 0}; }, "Box 1's turn" + NUMBER},
        {"turn as text", [](Json& l) { l["rooms"][0]["rot"] = {0, "9", 0}; }, "Box 1's turn" + NUMBER},
        {"2 sides", [](Json& l) { l["rooms"][0]["sideCount"] = 2; }, "Box 1's sides" + NUMBER},
        {"65 sides", [](Json& l) { l["rooms"][0]["sideCount"] = 65; }, "Box 1's sides" + NUMBER},
        {"sides null", [](Json& l) { l["rooms"][0]["sideCount"] = nullptr; }, "Box 1's sides" + NUMBER},
        {"largest segment 301", [](Json& l) { l["maxSegment"] = 301; }, "The largest segment" + NUMBER},
        {"largest segment -1", [](Json& l) { l["maxSegment"] = -1; }, "The largest segment" + NUMBER},
        {"largest segment null", [](Json& l) { l["maxSegment"] = nullptr; }, "The largest segment" + NUMBER},
        // The first failure in reading order is the one given.
        {"light before rooms", [](Json& l) { l["light"] = 2; l["rooms"][0]["x"] = "a"; }, "The light" + NUMBER},
        {"rooms before largest segment", [](Json& l) { l["maxSegment"] = 999; l["rooms"][2]["w"] = 0; }, "Box 3's width" + NUMBER},
        {"id before x", [](Json& l) { l["rooms"][0]["id"] = 1; l["rooms"][0]["x"] = "a"; }, "Box 1's id isn't text."},
        {"depth before turn", [](Json& l) { l["rooms"][0]["rot"] = {999, 0, 0}; l["rooms"][0]["d"] = 0; }, "Box 1's depth" + NUMBER},
        {"turn before sides", [](Json& l) { l["rooms"][0]["rot"] = {999, 0, 0}; l["rooms"][0]["sideCount"] = 1; }, "Box 1's turn" + NUMBER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // levelWith builds a fresh level for each case, and a fresh countingIds source keeps the
        // cases from sharing drawn ids.
        auto read = readLevel(levelWith(c.change), countingIds());
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.message(), c.message);
    }
}

// Exactly 2000 rooms are accepted and a 2001st is refused with its own message, so the limit is
// inclusive.
TEST(LevelReader, AtMost2000Boxes) {
    Json rooms = Json::array();
    for (int i = 0; i < 2000; ++i) rooms.push_back(roomJson("r" + std::to_string(i), i));
    auto read = readLevel(levelJson(rooms), countingIds());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ((*read)->rooms.size(), 2000u);
    // The extra room has an id of its own, so the refusal comes from the count alone.
    rooms.push_back(roomJson("last"));
    read = readLevel(levelJson(rooms), countingIds());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.message(), "It has more than 2000 boxes.");
}

// Reads room 1 of levelWith(change).
Room firstRoom(const std::function<void(Json&)>& change) {
    // The change is applied to rooms[0] only. On a refusal the message is reported and a default
    // Room is returned, so the caller's checks still run and fail against the defaults.
    auto read = readLevel(levelWith([&](Json& l) { change(l["rooms"][0]); }), countingIds());
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.message());
    // Dereferencing the result gives a pointer to the Blockout, and each room is held by pointer
    // as well, so the Room is copied out.
    return read.ok() ? *(*read)->rooms[0] : Room{};
}

TEST(LevelReader, NumbersAreRoundedAfterTheBoundsCheck) {
    Room r = firstRoom([](Json& j) {
        j["x"] = 29999.6;
        // Since halves go upward, -29999.5 ends at -29999 while 2.5 ends at 3.
        j["y"] = -29999.5;
        j["z"] = 2.5;
        j["w"] = 1.4;
        j["h"] = 29999.5;
        // sideCount is rounded too, 5.5 to 6, even though it is compared as a double.
        j["sideCount"] = 5.5;
        // Turns of exactly -360 and 360 lie inside the bound, and 10.25 is kept as written.
        j["rot"] = {10.25, -360, 360};
    });
    EXPECT_EQ(r.x, 30000);
    EXPECT_EQ(r.y, -29999);  // halves round upward
    EXPECT_EQ(r.z, 3);
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(r.h, 30000);
    EXPECT_EQ(r.sideCount, 6.0);
    EXPECT_EQ(r.rot, (std::array<double, 3>{10.25, -360, 360}));  // turns are not rounded
}

// Optional room fields never cause a refusal. Unknown or wrongly typed values fall back to a
// default, such as theme rock, open sides, grate 246 and axis 1, and only the exact type counts,
// so solid given as 1 or as text reads as false.
TEST(LevelReader, OptionalFieldsKeepOnlyWhatTheEditorKnows) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::function<void(const Room&)> check;
    };
    // In open, entries that aren't known face names are dropped, and case matters, so "Y+" goes. A
    // repeated face is kept once, in first-seen order. "polygon" reads as Cylinder with 6 sides
    // when no count is given, while an unknown shape reads as Box but keeps its sideCount, and a
    // cone has no sideCount. Grate 240 is not taken and falls back to 246, while 235 and 235.0 are
    // kept. Ids and names are cut to 60 characters.
    const Case cases[] = {
        {"unknown theme", [](Json& j) { j["theme"] = "lava"; }, [](const Room& r) { EXPECT_EQ(r.theme, ThemeId::Rock); }},
        {"no theme", [](Json& j) { j.erase("theme"); }, [](const Room& r) { EXPECT_EQ(r.theme, ThemeId::Rock); }},
        {"metal", [](Json& j) { j["theme"] = "metal"; }, [](const Room& r) { EXPECT_EQ(r.theme, ThemeId::Metal); }},
        {"solid true", [](Json& j) { j["solid"] = true; }, [](const Room& r) { EXPECT_TRUE(r.solid); }},
        {"solid 1", [](Json& j) { j["solid"] = 1; }, [](const Room& r) { EXPECT_FALSE(r.solid); }},
        {"solid text", [](Json& j) { j["solid"] = "true"; }, [](const Room& r) { EXPECT_FALSE(r.solid); }},
        {"grate sides", [](Json& j) { j["sides"] = "grate"; }, [](const Room& r) { EXPECT_EQ(r.sides, SideKind::Grate); }},
        {"illusion sides", [](Json& j) { j["sides"] = "illusion"; }, [](const Room& r) { EXPECT_EQ(r.sides, SideKind::Illusion); }},
        {"unknown sides", [](Json& j) { j["sides"] = "glass"; }, [](const Room& r) { EXPECT_EQ(r.sides, SideKind::Open); }},
        {"grate 235", [](Json& j) { j["grate"] = 235; }, [](const Room& r) { EXPECT_EQ(r.grate, 235); }},
        {"grate 235.0", [](Json& j) { j["grate"] = 235.0; }, [](const Room& r) { EXPECT_EQ(r.grate, 235); }},
        {"grate 240", [](Json& j) { j["grate"] = 240; }, [](const Room& r) { EXPECT_EQ(r.grate, 246); }},
        {"grate as text", [](Json& j) { j["grate"] = "235"; }, [](const Room& r) { EXPECT_EQ(r.grate, 246); }},
        {"open faces", [](Json& j) { j["open"] = {"z+", "y-", "z+", "q", 5, "Y+"}; },
         [](const Room& r) { EXPECT_EQ(r.open, (std::vector{FaceId::ZPlus, FaceId::YMinus})); }},
        {"open not a list", [](Json& j) { j["open"] = "y+"; }, [](const Room& r) { EXPECT_TRUE(r.open.empty()); }},
        {"turn of two angles", [](Json& j) { j["rot"] = {1, 2}; }, [](const Room& r) { EXPECT_FALSE(r.rot); }},
        {"polygon", [](Json& j) { j["shape"] = "polygon"; },
         [](const Room& r) { EXPECT_EQ(r.shape, Shape::Cylinder); EXPECT_EQ(r.sideCount, 6.0); }},
        {"polygon of 5", [](Json& j) { j["shape"] = "polygon"; j["sideCount"] = 5; },
         [](const Room& r) { EXPECT_EQ(r.shape, Shape::Cylinder); EXPECT_EQ(r.sideCount, 5.0); }},
        {"box shape", [](Json& j) { j["shape"] = "box"; }, [](const Room& r) { EXPECT_EQ(r.shape, Shape::Box); }},
        {"unknown shape", [](Json& j) { j["shape"] = "star"; j["sideCount"] = 9; },
         [](const Room& r) { EXPECT_EQ(r.shape, Shape::Box); EXPECT_EQ(r.sideCount, 9.0); }},
        {"cone", [](Json& j) { j["shape"] = "cone"; }, [](const Room& r) { EXPECT_EQ(r.shape, Shape::Cone); EXPECT_FALSE(r.sideCount); }},
        {"axis 0", [](Json& j) { j["axis"] = 0; }, [](const Room& r) { EXPECT_EQ(r.axis, 0); }},
        {"axis 2", [](Json& j) { j["axis"] = 2; }, [](const Room& r) { EXPECT_EQ(r.axis, 2); }},
        {"axis 1", [](Json& j) { j["axis"] = 1; }, [](const Room& r) { EXPECT_EQ(r.axis, 1); }},
        {"axis 3", [](Json& j) { j["axis"] = 3; }, [](const Room& r) { EXPECT_EQ(r.axis, 1); }},
        {"axis as text", [](Json& j) { j["axis"] = "2"; }, [](const Room& r) { EXPECT_EQ(r.axis, 1); }},
        {"long id and name", [](Json& j) { j["id"] = std::string(70, 'i'); j["name"] = std::string(61, 'n'); },
         [](const Room& r) { EXPECT_EQ(r.id, std::string(60, 'i')); EXPECT_EQ(r.name, std::string(60, 'n')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(firstRoom(c.change));
    }
}

// Level-wide fields: light below its floor is lifted rather than refused (0.1 becomes 0.2), and
// missing light is 0.8. The name is cut to 35 characters and becomes Level when missing or not
// text. An id of 17 characters or with a dash is dropped rather than refused. maxSegment rounds,
// 150.5 to 151, and is 0 when absent.
TEST(LevelReader, LevelFields) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::function<void(const Blockout&)> check;
    };
    const Case cases[] = {
        {"light 0.1 is kept at 0.2", [](Json& l) { l["light"] = 0.1; }, [](const Blockout& b) { EXPECT_EQ(b.light, 0.2); }},
        {"light 0.5", [](Json& l) { l["light"] = 0.5; }, [](const Blockout& b) { EXPECT_EQ(b.light, 0.5); }},
        {"no light", [](Json& l) { l.erase("light"); }, [](const Blockout& b) { EXPECT_EQ(b.light, 0.8); }},
        {"long name", [](Json& l) { l["name"] = std::string(40, 'x'); }, [](const Blockout& b) { EXPECT_EQ(b.name, std::string(35, 'x')); }},
        {"no name", [](Json& l) { l.erase("name"); }, [](const Blockout& b) { EXPECT_EQ(b.name, "Level"); }},
        {"name a number", [](Json& l) { l["name"] = 3; }, [](const Blockout& b) { EXPECT_EQ(b.name, "Level"); }},
        {"id", [](Json& l) { l["id"] = "Mission7"; }, [](const Blockout& b) { EXPECT_EQ(b.id, "Mission7"); }},
        {"id of 17", [](Json& l) { l["id"] = std::string(17, 'a'); }, [](const Blockout& b) { EXPECT_FALSE(b.id); }},
        {"id with a dash", [](Json& l) { l["id"] = "a-b"; }, [](const Blockout& b) { EXPECT_FALSE(b.id); }},
        {"largest segment", [](Json& l) { l["maxSegment"] = 150.5; }, [](const Blockout& b) { EXPECT_EQ(b.maxSegment, 151); }},
        {"no largest segment", [](Json&) {}, [](const Blockout& b) { EXPECT_EQ(b.maxSegment, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = readLevel(levelWith(c.change), countingIds());
        // The streamed message is evaluated only when the assertion fails, so message() is never
        // called on a successful read.
        ASSERT_TRUE(read.ok()) << read.message();
        c.check(**read);
    }
}

// Reads a level whose rooms carry the given ids in order and returns the ids the reader kept or
// drew, or an empty list if it refused.
std::vector<std::string> idsOf(const std::vector<std::string>& stored) {
    Json rooms = Json::array();
    for (const auto& id : stored) rooms.push_back(roomJson(id));
    auto read = readLevel(levelJson(rooms), countingIds());
    EXPECT_TRUE(read.ok());
    std::vector<std::string> ids;
    if (read.ok())
        for (const auto& r : (*read)->rooms) ids.push_back(r->id);
    return ids;
}

// The first holder of an id keeps it and later duplicates draw from the source. An empty id
// becomes "b" plus the room's 1-based place, so the empty third room gets b3.
TEST(LevelReader, RoomIdsAreMadeUnique) {
    using Ids = std::vector<std::string>;
    EXPECT_EQ(idsOf({"x", "y", ""}), (Ids{"x", "y", "b3"}));
    // In the next case room 3's stored n1 already counts when room 2 draws, so room 2 takes n2.
    // This means every stored id is known before any id is drawn.
    EXPECT_EQ(idsOf({"a", "a"}), (Ids{"a", "n1"}));
    // A drawn id that another room has is drawn again.
    EXPECT_EQ(idsOf({"a", "a", "n1"}), (Ids{"a", "n2", "n1"}));
    // An empty id's stand-in takes part like any other id.
    EXPECT_EQ(idsOf({"", "b1", "b1"}), (Ids{"b1", "n1", "n2"}));
}

// A null, a bare string, nested arrays, numbers out of range and a subnormal width must each give
// a refusal or a result, never an exception.
TEST(LevelReader, ReadingNeverThrowsOnOddValues) {
    const char* levels[] = {
        R"(null)", R"("rooms")", R"({"rooms":[[]]})", R"({"rooms":[null]})",
        R"({"rooms":[],"light":null})", R"({"rooms":[],"light":1e400})",
        R"({"rooms":[{"id":"a","name":"a","x":-0,"y":0,"z":0,"w":1e-320,"h":1,"d":1}]})",
        R"({"rooms":[{"id":"a","name":"a","x":18446744073709551615,"y":0,"z":0,"w":1,"h":1,"d":1}]})",
    };
    for (const char* text : levels) {
        SCOPED_TRACE(text);
        // With exceptions off, text that fails to parse yields a discarded value, which readLevel
        // must also take without throwing.
        Json v = Json::parse(text, nullptr, false);
        EXPECT_NO_THROW((void)readLevel(v, countingIds()));
    }
}

}  // namespace
}  // namespace cubrik
