/*
 * Checks what the stored geometry cache rests on and how a stored cache is read back. cyrb53 and
 * canonicalJson are checked against fixed values, canonicalRoom against the JSON the level writer
 * makes, and cacheKey against changes that should and shouldn't alter it. The StoredCache fixture
 * builds the segments of pillarHall, adds one segment with every optional field, and turns them
 * into JSON with makeGeometryCache and geometryJson. checkGeometryCache must then give back equal
 * segments pointing at the level's own rooms, or nothing when the key, a room or a segment is
 * wrong.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Helpers.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/doc/CanonicalJson.h"
#include "cubrik/doc/Cyrb53.h"
#include "cubrik/doc/GeometryCache.h"
#include "cubrik/doc/LevelWriter.h"

namespace cubrik {
namespace {

RoomRef room(Room r) { return std::make_shared<const Room>(std::move(r)); }

// A hall with a turned pillar in it and a cylinder-shaped side room: segments with corners of
// their own, built around a solid, bent by a shape and against a turned solid.
BlockoutRef pillarHall() {
    auto b = std::make_shared<Blockout>();
    b->name = "Hall";
    b->id = "h1";
    Room hall = test::box("hall", "Hall", 0, 0, 0, 120, 60, 120);
    Room pillar = test::box("pillar", "Pillar", 40, 0, 40, 30, 60, 30);
    pillar.solid = true;
    pillar.shape = Shape::Cylinder;
    pillar.sideCount = 8;
    pillar.rot = std::array<double, 3>{0, 30, 0};
    Room side = test::box("side", "Side", 120, 0, 20, 60, 60, 60);
    side.shape = Shape::Cylinder;
    side.axis = 0;
    // The pillar is rooms[1], which the StoredCache fixture uses as the solid its added segment
    // lies against.
    b->rooms = {room(hall), room(pillar), room(side)};
    return b;
}

TEST(Cyrb53, PublishedValues) {
    struct Case {
        const char* text;
        std::uint64_t hash;
    };
    // "é" is one UTF-16 unit, "😀" two: the hash counts units, not bytes or code points.
    const Case cases[] = {{"", 3338908027751811}, {"a", 7929297801672961},
                          {"revenge", 4051478007546757}, {"\xC3\xA9", 8722994053064405},
                          {"\xF0\x9F\x98\x80", 4725715722941614}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cyrb53(c.text), c.hash);
    }
    EXPECT_EQ(cyrb53Text("a"), "1c2ba782c97901");
    EXPECT_EQ(cyrb53Text(""), "bdcb81aee8d83");
}

TEST(CanonicalJson, SortsKeysAndWritesNumbersAsTheDocumentWriterDoes) {
    // Keys are sorted by code unit, so "A" comes before "z" and "é" after the ASCII keys. 45.0 is
    // written as 45, -0.0 as 0 and 1e-7 as 1e-07.
    Json v = Json::parse(R"({"b":[45.0,1.5,-0.0,1e-7,3],"a":{"z":null,"A":true},"\u00e9":"x"})");
    EXPECT_EQ(canonicalJson(v), R"({"a":{"A":true,"z":null},"b":[45,1.5,0,1e-07,3],"é":"x"})");
}

TEST(CanonicalJson, RoomMatchesItsWrittenObject) {
    Room plain = test::box("a", "Plain \"one\"", -5, 0, 7, 20, 30, 40);
    Room full = test::box("b", "Full", 1, 2, 3, 4, 5, 6);
    full.theme = ThemeId::Tech;
    full.solid = true;
    full.sides = SideKind::Illusion;
    full.grate = 239;
    full.open = {FaceId::ZPlus, FaceId::XMinus};
    full.rot = std::array<double, 3>{0, 22.5, -360};
    full.shape = Shape::Cone;
    full.sideCount = 12;
    full.axis = 2;
    // One plain room and one with every optional field set. For each, canonicalRoom must match the
    // canonical form of the object writeRoom writes.
    for (const Room& r : {plain, full}) {
        std::string text;
        JsonWriter w(text);
        writeRoom(w, r);
        EXPECT_EQ(canonicalRoom(r), canonicalJson(Json::parse(text))) << text;
    }
}

// Light and name may change without changing the key, while a smaller maxSegment or a moved room
// changes it.
TEST(CacheKey, CountsRoomsAndLargestSegmentButNotLightOrName) {
    BlockoutRef b = pillarHall();
    const std::string key = cacheKey(*b);
    auto lighter = std::make_shared<Blockout>(*b);
    lighter->light = 0.3;
    lighter->name = "Other";
    EXPECT_EQ(cacheKey(*lighter), key);
    auto smaller = std::make_shared<Blockout>(*b);
    smaller->maxSegment = 40;
    EXPECT_NE(cacheKey(*smaller), key);
    auto moved = std::make_shared<Blockout>(*b);
    // Rooms are shared and const, so the move is made on a copy and put back as a new RoomRef.
    Room hall = *moved->rooms[0];
    hall.x = 1;
    moved->rooms[0] = room(hall);
    EXPECT_NE(cacheKey(*moved), key);
}

class StoredCache : public testing::Test {
protected:
    void SetUp() override {
        // A copy of the builder's segments, so appending doesn't change the list segmentsOf
        // returned. The empty check ensures there is a first segment to copy.
        auto built = std::make_shared<Segments>(*segmentsOf(b));
        ASSERT_FALSE(built->empty());
        // A segment against the turned pillar, as the turned-solid fills make them.
        SegmentBox against = built->front();
        against.around = b->rooms[1];
        against.pts = std::array<V3, 8>{};
        // Corners are i*1.5, -i*0.25 and i/65536, so the round trip has fractions in the
        // coordinates. For i=3 that gives 4.5, -0.75 and 3/65536.
        for (int i = 0; i < 8; ++i) (*against.pts)[i] = V3{i * 1.5, -i * 0.25, 1.0 / 65536 * i};
        // Inner side 2 against the pillar, with a negative uv value, look 1 and plain true, so
        // every inner field is present.
        against.inner = InnerSide{2, b->rooms[1], {{{0, 0}, {1, 0}, {1, 1.5}, {0, -0.125}}}, 1, true};
        built->push_back(against);
        segs = built;
        stored = geometryJson(makeGeometryCache(*b, segs));
    }

    BlockoutRef b = pillarHall();
    SegmentsRef segs;
    Json stored;
};

TEST_F(StoredCache, ReadsBackTheSegmentsWithTheStatesOwnRooms) {
    // Written as a document holds it, and read back from the text.
    SegmentsRef back = checkGeometryCache(*b, Json::parse(jsonText(stored)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), segs->size());
    bool sawPts = false, sawAround = false, sawBent = false, sawInner = false;
    for (std::size_t i = 0; i < segs->size(); ++i) {
        const SegmentBox &x = (*segs)[i], &y = (*back)[i];
        EXPECT_EQ(y.lo, x.lo);
        EXPECT_EQ(y.hi, x.hi);
        // This compares pointers: the read-back segments point to the same Room objects as b, not
        // to copies.
        EXPECT_EQ(y.room, x.room);  // the very rooms of the state
        EXPECT_EQ(y.pts, x.pts);
        EXPECT_EQ(y.around, x.around);
        EXPECT_EQ(y.bent, x.bent);
        ASSERT_EQ(y.inner.has_value(), x.inner.has_value());
        if (x.inner) {
            EXPECT_EQ(y.inner->side, x.inner->side);
            EXPECT_EQ(y.inner->solid, x.inner->solid);
            EXPECT_EQ(y.inner->uv, x.inner->uv);
            EXPECT_EQ(y.inner->look, x.inner->look);
            EXPECT_EQ(y.inner->plain, x.inner->plain);
        }
        sawPts |= x.pts.has_value();
        sawAround |= x.around != nullptr;
        sawBent |= x.bent != nullptr;
        sawInner |= x.inner.has_value();
    }
    // The added segment sets no bent, so bent must come from the builder's own segments. This
    // guards that the fixture still has every field.
    EXPECT_TRUE(sawPts && sawAround && sawBent && sawInner) << "the hall no longer has every field";
}

TEST_F(StoredCache, StaysForALightChangeAndIsRefusedForOtherRooms) {
    auto lighter = std::make_shared<Blockout>(*b);
    lighter->light = 0.5;
    // The key ignores light, so the cache still fits a lighter level. A level missing the side
    // room no longer matches and gets nothing.
    EXPECT_TRUE(checkGeometryCache(*lighter, stored));
    auto other = std::make_shared<Blockout>(*b);
    other->rooms.pop_back();
    EXPECT_FALSE(checkGeometryCache(*other, stored));
}

// The first segment's object, or its inner side's (the first segment that has one).
Json& firstSeg(Json& c) { return c["segs"][0]; }
// Throws if no segment has an inner side; the fixture adds one.
Json& firstInner(Json& c) {
    for (Json& s : c["segs"])
        if (s.contains("inner")) return s["inner"];
    throw std::logic_error("no inner side");
}

TEST_F(StoredCache, RefusesEveryMalformedCacheWhole) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // Each case spoils one part, and any one of them must make the whole cache refused rather than
    // read in part. Room references are {"$r": index} into the rooms list, and a negative,
    // fractional or past-the-end index is refused. 40001 segments are too many, and cached rooms
    // must match the level's exactly, with no extra fields. pts needs 8 corners and uv four pairs
    // of two.
    const Case cases[] = {
        {"not an object", [](Json& c) { c = Json::array(); }},
        {"another key", [](Json& c) { c["key"] = "123abc"; }},
        {"key not text", [](Json& c) { c["key"] = 5; }},
        {"no rooms", [](Json& c) { c.erase("rooms"); }},
        {"segs not a list", [](Json& c) { c["segs"] = Json::object(); }},
        {"too many segs", [](Json& c) { c["segs"] = Json(Json::array_t(40001, c["segs"][0])); }},
        {"a room without id", [](Json& c) { c["rooms"][0].erase("id"); }},
        {"a room not in the level",
         [](Json& c) { c["rooms"][0]["id"] = "ghost"; }},
        {"a room that differs from the level's",
         [](Json& c) { c["rooms"][0]["x"] = 7; }},
        {"a room with an extra field",
         [](Json& c) { c["rooms"][0]["extra"] = 1; }},
        {"reference past the rooms",
         [](Json& c) { firstSeg(c)["room"]["$r"] = c["rooms"].size(); }},
        {"negative reference", [](Json& c) { firstSeg(c)["room"]["$r"] = -1; }},
        {"fractional reference", [](Json& c) { firstSeg(c)["room"]["$r"] = 0.5; }},
        {"reference not an object", [](Json& c) { firstSeg(c)["room"] = 0; }},
        {"segment without room", [](Json& c) { firstSeg(c).erase("room"); }},
        {"segment not an object", [](Json& c) { firstSeg(c) = 3; }},
        {"lo of two", [](Json& c) { firstSeg(c)["lo"] = Json::array({0, 0}); }},
        {"hi not numbers", [](Json& c) { firstSeg(c)["hi"] = Json::array({0, "1", 0}); }},
        {"pts of seven", [](Json& c) { firstSeg(c)["pts"] = Json(Json::array_t(7, {0, 0, 0})); }},
        {"around a bad reference", [](Json& c) { firstSeg(c)["around"] = Json{{"$r", 99}}; }},
        {"bent null", [](Json& c) { firstSeg(c)["bent"] = nullptr; }},
        {"inner side 6", [](Json& c) { firstInner(c)["side"] = 6; }},
        {"inner side 2.5", [](Json& c) { firstInner(c)["side"] = 2.5; }},
        {"inner look -1", [](Json& c) { firstInner(c)["look"] = -1; }},
        {"inner look text", [](Json& c) { firstInner(c)["look"] = "1"; }},
        {"inner plain 1", [](Json& c) { firstInner(c)["plain"] = 1; }},
        {"inner uv of three", [](Json& c) { firstInner(c)["uv"].erase(3); }},
        {"inner uv of five",
         [](Json& c) { firstInner(c)["uv"].push_back(Json::array({0, 0})); }},
        {"inner uv pair of three",
         [](Json& c) { firstInner(c)["uv"][1] = Json::array({0, 0, 0}); }},
        {"inner uv not a number",
         [](Json& c) { firstInner(c)["uv"][2][0] = nullptr; }},
        {"inner without solid", [](Json& c) { firstInner(c).erase("solid"); }},
    };
    // The untouched cache is accepted, so each refusal below comes from its spoil.
    ASSERT_TRUE(checkGeometryCache(*b, stored));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json spoiled = stored;
        c.spoil(spoiled);
        EXPECT_FALSE(checkGeometryCache(*b, spoiled));
    }
}

TEST_F(StoredCache, RefusesNumbersJsonCannotHold) {
    // Parsed text can't hold them, but a value built by hand can.
    Json spoiled = stored;
    // NaN and infinity can't come from parsed JSON but can be set in a value directly, and both
    // must be refused.
    firstSeg(spoiled)["lo"][0] = std::nan("");
    EXPECT_FALSE(checkGeometryCache(*b, spoiled));
    spoiled = stored;
    firstInner(spoiled)["uv"][0][1] = INFINITY;
    EXPECT_FALSE(checkGeometryCache(*b, spoiled));
}

}  // namespace
}  // namespace cubrik
