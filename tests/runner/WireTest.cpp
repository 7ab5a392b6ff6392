/*
 * Checks that build requests and replies cross the wire unchanged and that broken input is
 * refused. The append functions write framed bytes, FrameReader cuts them back into frames, and
 * readRequest or readReply turns each payload back into values that are compared field by field.
 * next() fails on a stream it cannot trust, returns an empty result while a frame is still
 * arriving, and otherwise returns a frame. The later tests shorten, lengthen or spoil payloads one
 * byte at a time, and check that the readers refuse every such change rather than read it as some
 * other valid value.
 */
#include <gtest/gtest.h>

#include "cubrik/runner/Wire.h"

namespace cubrik {
namespace {

// Every field is set, many at edge values: coordinates of ±30000, grate 255, a fractional side
// count and a name with a two-byte UTF-8 letter. The round trip therefore compares a room that has
// no field left at its default.
RoomRef fullRoom() {
    Room r;
    r.id = "t1";
    r.name = "Turned \xC3\xA9";
    r.x = -30000, r.y = 5, r.z = 30000, r.w = 1, r.h = 2, r.d = 30000;
    r.theme = ThemeId::Tech;
    r.solid = true;
    r.sides = SideKind::Illusion;
    r.grate = 255;
    r.open = {FaceId::ZPlus, FaceId::YMinus};
    r.rot = std::array<double, 3>{-360, 0.1, 45};
    r.shape = Shape::Cone;
    r.sideCount = 7.5;
    r.axis = 2;
    r.key = DoorKey::Gold;
    r.energy = true;
    return std::make_shared<const Room>(std::move(r));
}

RoomRef plainRoom(const std::string& id) {
    Room r;
    r.id = id;
    r.name = id;
    r.w = r.h = r.d = 20;
    return std::make_shared<const Room>(std::move(r));
}

// There are three boxes. The first is plain. The second sets every optional part. The third keeps
// inner but empties look, clears plain and nulls solid, so each absent-value branch is written and
// read back. A z of 1/65536 and points at 1e6 check that small and large values both survive.
SegmentsRef segmentsOver(const RoomRef& hall, const RoomRef& solid) {
    SegmentBox plain;
    plain.room = hall;
    plain.lo = V3{0, 0, 0};
    plain.hi = V3{20, 20.5, 1.0 / 65536};
    SegmentBox against = plain;
    against.pts = std::array<V3, 8>{};
    for (int i = 0; i < 8; ++i) (*against.pts)[i] = V3{i * 0.5, -i * 1.0, 1e6};
    against.around = solid;
    against.bent = hall;
    against.inner = InnerSide{5, solid, {{{0, 1}, {2, 3}, {4, 5}, {6, 7.25}}}, 0, true};
    SegmentBox noLook = against;
    noLook.inner->look.reset();
    noLook.inner->plain = false;
    noLook.inner->solid = nullptr;
    return std::make_shared<const Segments>(Segments{plain, against, noLook});
}

// Rooms, including around, are compared by value, but bent and inner->solid are compared only for
// being null or not. Pointer sharing is checked separately, in the request test.
void expectSameSegments(const Segments& a, const Segments& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].lo, b[i].lo);
        EXPECT_EQ(a[i].hi, b[i].hi);
        EXPECT_EQ(*a[i].room, *b[i].room);
        EXPECT_EQ(a[i].pts, b[i].pts);
        EXPECT_EQ(a[i].around == nullptr, b[i].around == nullptr);
        if (a[i].around) {
            EXPECT_EQ(*a[i].around, *b[i].around);
        }
        EXPECT_EQ(a[i].bent == nullptr, b[i].bent == nullptr);
        ASSERT_EQ(a[i].inner.has_value(), b[i].inner.has_value());
        if (!a[i].inner) continue;
        EXPECT_EQ(a[i].inner->side, b[i].inner->side);
        EXPECT_EQ(a[i].inner->solid == nullptr, b[i].inner->solid == nullptr);
        EXPECT_EQ(a[i].inner->uv, b[i].inner->uv);
        EXPECT_EQ(a[i].inner->look, b[i].inner->look);
        EXPECT_EQ(a[i].inner->plain, b[i].inner->plain);
    }
}

// The frames in bytes, cut out again.
std::vector<Frame> framesOf(const Bytes& bytes) {
    FrameReader reader;
    reader.feed(bytes.data(), bytes.size());
    std::vector<Frame> out;
    for (;;) {
        auto next = reader.next();
        EXPECT_TRUE(next) << next.message();
        // An error is recorded as a failure by the line above. Either an error or an empty result
        // ends the list, so the function returns the complete frames the bytes held.
        if (!next || !*next) return out;
        out.push_back(std::move(**next));
    }
}

BuildRequest fullRequest() {
    auto b = std::make_shared<Blockout>();
    b->id = "lvl";
    b->name = "Hall";
    b->light = 0.35;
    b->maxSegment = 120;
    b->rooms = {plainRoom("hall"), fullRoom()};
    b->things = {{"r", ThingKind::Reactor, 0, {1.5, -2, 1e4}, -90, ""},
                 {"k", ThingKind::Powerup, 6, {0, 0, 0}, 0, ""},
                 {"?", ThingKind::Unknown, 0, {}, 0, R"({"kind":"turret"})"}};
    GameValues values;
    values.fromGameData = true;
    values.door = {3, 371};
    values.goldDoor = {7, 0xFFFF};
    values.exit = {255, 1};
    values.reactorModel = 39;
    values.reactorSize = -1;
    values.powerupVclip[28] = 62;
    values.hostageVclip = 33;
    // Request id 77 keeps segments that point into the blockout's own rooms: the hall is each
    // box's room and bent, and the full room is around and inner solid.
    return {77, b, segmentsOver(b->rooms[0], b->rooms[1]), values};
}

TEST(Wire, RequestGoesAcrossWhole) {
    BuildRequest sent = fullRequest();
    Bytes bytes;
    appendRequest(bytes, sent);
    auto frames = framesOf(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, FrameKind::Request);
    auto got = readRequest(frames[0].payload);
    ASSERT_TRUE(got) << got.message();
    EXPECT_EQ(got->id, 77u);
    EXPECT_EQ(got->b->id, sent.b->id);
    EXPECT_EQ(got->b->name, "Hall");
    EXPECT_EQ(got->b->light, 0.35);
    EXPECT_EQ(got->b->maxSegment, 120);
    ASSERT_EQ(got->b->rooms.size(), 2u);
    EXPECT_EQ(*got->b->rooms[1], *sent.b->rooms[1]);
    EXPECT_EQ(got->b->things, sent.b->things);
    ASSERT_TRUE(got->kept);
    expectSameSegments(*got->kept, *sent.kept);
    // One copy per room: the segments share it.
    EXPECT_EQ((*got->kept)[0].room, (*got->kept)[1].bent);
    EXPECT_EQ(got->values, sent.values);
}

TEST(Wire, RepliesGoAcrossWhole) {
    BuildRequest request = fullRequest();
    // The Segments part carries two issues, one tied to room t1 and one tied to no room.
    BuildReply first{9, ReplyPart::Segments, std::make_shared<Segments>(*request.kept),
                     {{"Box 2 is too small.", false, "t1"}, {"A note.", true, std::nullopt}}, nullptr,
                     std::nullopt};
    BuildReply last{9, ReplyPart::File, std::make_shared<Segments>(), {},
                    std::make_shared<const Bytes>(Bytes{0, 1, 255, 0}), std::nullopt};
    // A failed build is a File part with no bytes and an error text. It is read back below with id
    // 10.
    BuildReply failed{10, ReplyPart::File, std::make_shared<Segments>(), {}, nullptr,
                      "Add a box first."};
    Bytes bytes;
    appendHello(bytes);
    appendReply(bytes, first);
    appendReply(bytes, last);
    appendReply(bytes, failed);
    // Arriving a few bytes at a time, as a pipe may give them.
    FrameReader reader;
    std::vector<Frame> frames;
    // Feeding 7 bytes at a time splits both headers and payloads. The inner loop takes every frame
    // the new bytes complete, and stops at the empty result that means more bytes are needed.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        reader.feed(bytes.data() + at, std::min<std::size_t>(7, bytes.size() - at));
        while (auto next = reader.next()) {
            if (!*next) break;
            frames.push_back(std::move(**next));
        }
    }
    // The hello followed by the three replies.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].kind, FrameKind::Hello);
    auto a = readReply(frames[1].kind, frames[1].payload);
    ASSERT_TRUE(a) << a.message();
    EXPECT_EQ(a->part, ReplyPart::Segments);
    expectSameSegments(*a->segs, *first.segs);
    EXPECT_EQ(a->issues, first.issues);
    auto b = readReply(frames[2].kind, frames[2].payload);
    ASSERT_TRUE(b && b->bytes);
    EXPECT_EQ(*b->bytes, *last.bytes);
    EXPECT_FALSE(b->error);
    auto c = readReply(frames[3].kind, frames[3].payload);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, 10u);
    EXPECT_FALSE(c->bytes);
    EXPECT_EQ(c->error, "Add a box first.");
}

TEST(Wire, RefusesEveryCutAndEveryExtraByte) {
    Bytes bytes;
    appendRequest(bytes, fullRequest());
    // Skipping the header leaves only the payload, which is what readRequest reads.
    std::span<const std::uint8_t> payload(bytes.data() + FRAME_HEADER_BYTES,
                                          bytes.size() - FRAME_HEADER_BYTES);
    // Every prefix, from empty to one byte short, must fail, so no cut may read as a shorter valid
    // request. One extra trailing byte must fail too.
    for (std::size_t n = 0; n < payload.size(); ++n) EXPECT_FALSE(readRequest(payload.first(n))) << n;
    Bytes longer(payload.begin(), payload.end());
    longer.push_back(0);
    EXPECT_FALSE(readRequest(longer));

    Bytes reply;
    BuildReply first{1, ReplyPart::Segments, std::make_shared<Segments>(*fullRequest().kept),
                     {{"x", false, "t1"}}, nullptr, {}};
    appendReply(reply, first);
    std::span<const std::uint8_t> body(reply.data() + FRAME_HEADER_BYTES,
                                       reply.size() - FRAME_HEADER_BYTES);
    for (std::size_t n = 0; n < body.size(); ++n)
        EXPECT_FALSE(readReply(FrameKind::Segments, body.first(n))) << n;
}

TEST(Wire, RefusesValuesOutOfRange) {
    Bytes bytes;
    BuildRequest r = fullRequest();
    // With kept cleared the payload holds no segments, and the unspoiled payload must still read.
    r.kept = nullptr;
    appendRequest(bytes, r);
    Bytes payload(bytes.begin() + FRAME_HEADER_BYTES, bytes.end());
    ASSERT_TRUE(readRequest(payload));
    // The second room's theme byte: after the request's header fields and the first room.
    auto at = [&](std::string_view marker) {
        auto it = std::search(payload.begin(), payload.end(), marker.begin(), marker.end(),
                              [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
        return static_cast<std::size_t>(it - payload.begin()) + marker.size();
    };
    const std::size_t theme = at("Turned \xC3\xA9") + 24;
    {
        // Writing 0 at that index reads as Rock. This shows the index lands on the theme, so the
        // failures below come from the bad values and not from a wrong position.
        Bytes rock = payload;  // the place is the theme's: another valid value reads
        rock.at(theme) = 0;
        auto read = readRequest(rock);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->b->rooms[1]->theme, ThemeId::Rock);
    }
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // Each case puts one byte outside its field's range. The last case sets a count's high byte so
    // the count promises more rooms than the payload holds.
    const Case cases[] = {
        {"theme 3", theme, 3},
        {"solid 2", theme + 1, 2},
        {"sides 5", theme + 2, 5},
        {"seven open faces", theme + 7, 7},
        {"a face 6", theme + 8, 6},
        // id, level id, name, light, largest segment, then the count's high byte
        {"a room count past the payload", 4 + (1 + 4 + 3) + (4 + 4) + 8 + 4 + 3, 0x7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good payload, so only one byte differs.
        Bytes spoiled = payload;
        spoiled.at(c.at) = c.value;
        EXPECT_FALSE(readRequest(spoiled));
    }
}

TEST(Wire, FrameReaderRefusesAStreamItCannotTrust) {
    struct Case {
        const char* what;
        Bytes header;
    };
    // Each header arrives with no payload, so the reader must refuse it from the header alone and
    // not wait for more bytes.
    const Case cases[] = {
        {"another version", {WIRE_VERSION + 1, 1, 0, 0, 0, 0}},
        {"an unknown kind", {WIRE_VERSION, 9, 0, 0, 0, 0}},
        {"kind 0", {WIRE_VERSION, 0, 0, 0, 0, 0}},
        {"a length past the limit", {WIRE_VERSION, 3, 0, 0, 0, 0x40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameReader reader;
        reader.feed(c.header.data(), c.header.size());
        EXPECT_FALSE(reader.next());
    }
    FrameReader waiting;
    // A header that announces more payload than has arrived is not an error: next succeeds but
    // holds no frame yet.
    Bytes partial{WIRE_VERSION, 3, 10, 0, 0, 0, 1, 2};
    waiting.feed(partial.data(), partial.size());
    auto next = waiting.next();
    ASSERT_TRUE(next);
    EXPECT_FALSE(*next);  // still arriving
}

}  // namespace
}  // namespace cubrik
