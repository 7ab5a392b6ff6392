/*
 * Checks the segment build against whole expected lists and against plain reference loops. The
 * fixed cases list each box with its room's index in drawing order, so any change in cuts,
 * ownership or output order shows up. The cache tests check that one block-out state gets one
 * shared result, that a copy, a new state in a dead state's memory or another thread gets its own,
 * and that entries expire with their state. The plain namespace restates the rules as slow loops,
 * and 300 seeded random block-outs must match them stage by stage.
 */
#include "cubrik/builder/Segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cubrik/builder/Contacts.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/Pieces.h"

namespace cubrik {
namespace {

// ---- Building block-outs ----

Room box(int x, int y, int z, int w, int h, int d) {
    // Only place and size are set. Solid, sides, shape and turn keep whatever a default Room
    // holds.
    Room r;
    r.x = x; r.y = y; r.z = z; r.w = w; r.h = h; r.d = d;
    return r;
}

Room solid(int x, int y, int z, int w, int h, int d) {
    Room r = box(x, y, z, w, h, d);
    r.solid = true;
    return r;
}

Room grate(int x, int y, int z, int w, int h, int d) {
    Room r = box(x, y, z, w, h, d);
    r.sides = SideKind::Grate;
    return r;
}

// Copies each room into its own shared pointer in the given order, which is the drawing order
// every case relies on. Each room gets the id and name "r" plus its index.
BlockoutRef blockout(const std::vector<Room>& rooms, int maxSegment = 0) {
    auto b = std::make_shared<Blockout>();
    b->name = "test";
    b->maxSegment = maxSegment;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        auto r = std::make_shared<Room>(rooms[i]);
        r->id = r->name = "r" + std::to_string(i);
        b->rooms.push_back(r);
    }
    return b;
}

// ---- Comparing whole lists: each box with the place of its room in drawing order ----

struct Seg {
    V3 lo, hi;
    int room = -1;
    friend bool operator==(const Seg&, const Seg&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seg& s) {
    return os << "(" << s.lo.x << "," << s.lo.y << "," << s.lo.z << ")-(" << s.hi.x << ","
              << s.hi.y << "," << s.hi.z << ") room " << s.room;
}

Seg seg(double x0, double y0, double z0, double x1, double y1, double z1, int room) {
    return {{x0, y0, z0}, {x1, y1, z1}, room};
}

// std::find on shared pointers compares addresses, so this finds the very Room object a segment
// refers to. An equal room held in another pointer would give -1.
int placeOf(const Blockout& b, const RoomRef& r) {
    auto it = std::find(b.rooms.begin(), b.rooms.end(), r);
    return it == b.rooms.end() ? -1 : static_cast<int>(it - b.rooms.begin());
}

std::vector<Seg> listOf(const BlockoutRef& b, const Segments& segs) {
    std::vector<Seg> out;
    for (const SegmentBox& s : segs) out.push_back({s.lo, s.hi, placeOf(*b, s.room)});
    return out;
}

std::vector<Seg> segmentsIn(const BlockoutRef& b) { return listOf(b, buildSegments(b)); }

struct Case {
    std::string name;
    std::vector<Room> rooms;
    int maxSegment = 0;
    std::vector<Seg> want;
};

// Each expected list is compared whole and in order, so the builder's output order is part of what
// every case fixes.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segmentsIn(blockout(c.rooms, c.maxSegment)), c.want);
    }
}

TEST(Segments, RoomAloneIsCutOnlyForSize) {
    expectCases({
        {"small", {box(0, 0, 0, 1, 1, 1)}, 0, {seg(0, 0, 0, 1, 1, 1, 0)}},
        {"300 each way", {box(-10, 5, 7, 300, 300, 300)}, 0,
         {seg(-10, 5, 7, 290, 305, 307, 0)}},
        {"400 long halves", {box(0, 0, 0, 400, 100, 100)}, 0,
         {seg(0, 0, 0, 200, 100, 100, 0), seg(200, 0, 0, 400, 100, 100, 0)}},
        {"maxSegment 120", {box(0, 0, 0, 200, 100, 100)}, 120,
         {seg(0, 0, 0, 100, 100, 100, 0), seg(100, 0, 0, 200, 100, 100, 0)}},
        {"maxSegment past 300 acts as 300", {box(0, 0, 0, 20, 20, 400)}, 500,
         {seg(0, 0, 0, 20, 20, 200, 0), seg(0, 0, 200, 20, 20, 400, 0)}},
        {"301 splits with the half upward", {box(0, 0, 0, 301, 1, 1)}, 0,
         {seg(0, 0, 0, 151, 1, 1, 0), seg(151, 0, 0, 301, 1, 1, 0)}},
        {"thirds round to the nearest", {box(-5, 0, 0, 5, 1, 1)}, 2,
         {seg(-5, 0, 0, -3, 1, 1, 0), seg(-3, 0, 0, -2, 1, 1, 0), seg(-2, 0, 0, 0, 1, 1, 0)}},
        {"every axis, x outermost", {box(0, 0, 0, 40, 40, 40)}, 20,
         {seg(0, 0, 0, 20, 20, 20, 0), seg(0, 0, 20, 20, 20, 40, 0),
          seg(0, 20, 0, 20, 40, 20, 0), seg(0, 20, 20, 20, 40, 40, 0),
          seg(20, 0, 0, 40, 20, 20, 0), seg(20, 0, 20, 40, 20, 40, 0),
          seg(20, 20, 0, 40, 40, 20, 0), seg(20, 20, 20, 40, 40, 40, 0)}},
    });
}

// A at the origin, 40 each way; B joined to the middle of its x+ face; C on A's whole top.
const Room A = box(0, 0, 0, 40, 40, 40);
const Room B = box(40, 10, 10, 40, 20, 20);
const Room C = box(0, 40, 0, 40, 20, 40);

// A cut at y and z 10 and 30, where B's face ends.
std::vector<Seg> aInNine() {
    std::vector<Seg> out;
    const double at[] = {0, 10, 30, 40};
    for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 3; ++z)
            out.push_back(seg(0, at[y], at[z], 40, at[y + 1], at[z + 1], 0));
    return out;
}

// C meets A across y at 40. A's cuts at z 10 and 30 lie strictly inside that face's z range of 0
// to 40, so C takes them. A cut on y, the opening's own axis, has nothing to cross into.
TEST(Segments, OpeningCutsBothRoomsSoTheirFacesShareCorners) {
    std::vector<Seg> ab = aInNine();
    ab.push_back(seg(40, 10, 10, 80, 30, 30, 1));
    std::vector<Seg> abc = ab;
    for (auto [z0, z1] : {std::pair{0, 10}, {10, 30}, {30, 40}})
        abc.push_back(seg(0, 40, z0, 40, 60, z1, 2));
    expectCases({
        // A's middle segment, (0, 10, 10) to (40, 30, 30), and B share the whole opening.
        {"A and B", {A, B}, 0, ab},
        // A's z cuts cross its top into C; its y cuts run along that opening's axis and don't.
        {"C on top gets the carried z cuts", {A, B, C}, 0, abc},
    });
}

// The last room spans y 10 to 30. Each opening covers y 0 to 40, so 10 and 30 lie strictly inside
// every face and pass room by room back to the first.
TEST(Segments, CutsCarryOnThroughAChainOfOpenings) {
    // A y cut made in the last room crosses two openings back to the first.
    expectCases({
        {"chain", {box(0, 0, 0, 20, 40, 20), box(20, 0, 0, 20, 40, 20), box(40, 0, 0, 20, 40, 20),
                   box(60, 10, 0, 20, 20, 20)}, 0,
         {seg(0, 0, 0, 20, 10, 20, 0), seg(0, 10, 0, 20, 30, 20, 0),
          seg(0, 30, 0, 20, 40, 20, 0),
          seg(20, 0, 0, 40, 10, 20, 1), seg(20, 10, 0, 40, 30, 20, 1),
          seg(20, 30, 0, 40, 40, 20, 1),
          seg(40, 0, 0, 60, 10, 20, 2), seg(40, 10, 0, 60, 30, 20, 2),
          seg(40, 30, 0, 60, 40, 20, 2),
          seg(60, 10, 0, 80, 30, 20, 3)}},
        {"rooms meeting only at an edge stay whole",
         {box(0, 0, 0, 20, 20, 20), box(20, 20, 0, 20, 20, 20)}, 0,
         {seg(0, 0, 0, 20, 20, 20, 0), seg(20, 20, 0, 40, 40, 20, 1)}},
    });
}

// Walled rooms are placed before unwalled ones whatever their drawing order, and a room keeps only
// what the pieces placed before it have not taken. That is also why the walled room's segments
// come first in these lists.
TEST(Segments, OverlapsGoToTheFirstDrawnUnlessTheLaterIsWalled) {
    const Room first = box(0, 0, 0, 40, 20, 20);
    const Room second = box(20, 0, 0, 40, 20, 20);
    const Room walledSecond = grate(20, 0, 0, 40, 20, 20);
    // The shaft runs the room's full height, so the room is left as the eight columns around it,
    // each ending where the shaft's sides end.
    const Room shaft = grate(20, 0, 20, 20, 60, 20);
    expectCases({
        {"first keeps the overlap", {first, second}, 0,
         {seg(0, 0, 0, 40, 20, 20, 0), seg(40, 0, 0, 60, 20, 20, 1)}},
        {"walled second keeps it", {first, walledSecond}, 0,
         {seg(20, 0, 0, 60, 20, 20, 1), seg(0, 0, 0, 20, 20, 20, 0)}},
        {"exact duplicate gets nothing", {first, first}, 0, {seg(0, 0, 0, 40, 20, 20, 0)}},
        {"earlier duplicate of a walled room gets nothing", {first, grate(0, 0, 0, 40, 20, 20)}, 0,
         {seg(0, 0, 0, 40, 20, 20, 1)}},
        {"of two walled rooms the first keeps it",
         {grate(0, 0, 0, 40, 20, 20), walledSecond}, 0,
         {seg(0, 0, 0, 40, 20, 20, 0), seg(40, 0, 0, 60, 20, 20, 1)}},
        // A caged shaft through a room keeps its whole space; the room goes around it.
        {"walled shaft through a room", {box(0, 0, 0, 60, 60, 60), shaft}, 0,
         {seg(20, 0, 20, 40, 60, 40, 1),
          seg(0, 0, 0, 20, 60, 20, 0), seg(0, 0, 20, 20, 60, 40, 0), seg(0, 0, 40, 20, 60, 60, 0),
          seg(40, 0, 0, 60, 60, 20, 0), seg(40, 0, 20, 60, 60, 40, 0),
          seg(40, 0, 40, 60, 60, 60, 0),
          seg(20, 0, 0, 40, 60, 20, 0), seg(20, 0, 40, 40, 60, 60, 0)}},
    });
}

// A solid takes space only from rooms drawn before it, so a solid drawn first leaves the room
// whole. A solid part's faces also pass their ends as cuts to the room pieces that touch them, as
// an opening would.
TEST(Segments, SolidTakesItsSpaceFromRoomsDrawnBefore) {
    const Room room = box(0, 0, 0, 100, 40, 100);
    const Room column = solid(40, 0, 40, 20, 40, 20);
    expectCases({
        // The sides facing the column end at its edges: both slabs are cut at z 40 and 60.
        {"column drawn after", {room, column}, 0,
         {seg(0, 0, 0, 40, 40, 40, 0), seg(0, 0, 40, 40, 40, 60, 0), seg(0, 0, 60, 40, 40, 100, 0),
          seg(60, 0, 0, 100, 40, 40, 0), seg(60, 0, 40, 100, 40, 60, 0),
          seg(60, 0, 60, 100, 40, 100, 0),
          seg(40, 0, 0, 60, 40, 40, 0), seg(40, 0, 60, 60, 40, 100, 0)}},
        {"column drawn before changes nothing", {column, room}, 0,
         {seg(0, 0, 0, 100, 40, 100, 1)}},
        {"a solid in no space changes nothing", {room, solid(200, 0, 0, 20, 20, 20)}, 0,
         {seg(0, 0, 0, 100, 40, 100, 0)}},
        {"room wholly filled has none", {box(0, 0, 0, 20, 20, 20), solid(-5, -5, -5, 30, 30, 30)},
         0, {}},
        // Solids never cut each other: the later one cuts the room only where it is.
        {"two solids", {box(0, 0, 0, 60, 20, 20), solid(0, 0, 0, 20, 20, 20),
                        solid(0, 0, 0, 40, 20, 20)}, 0,
         {seg(40, 0, 0, 60, 20, 20, 0)}},
    });
}

// The passage lies wholly inside the hall, so it adds no space of its own. The open volume is the
// hall's 160000 less what is left of the pillar: 8000 above the passage and two 2000 strips beside
// it, giving 148000.
TEST(Segments, RoomDrawnAfterASolidCutsThroughIt) {
    // A pillar in a hall, then a low passage drawn through the pillar: the passage's space
    // comes back to the hall, and what is left of the pillar stays solid.
    auto b = blockout({box(0, 0, 0, 100, 40, 40), solid(40, 0, 10, 20, 40, 20),
                       box(30, 0, 15, 40, 20, 10)});
    std::vector<std::pair<Span, int>> parts;
    for (const SolidPart& p : *solidParts(b)) parts.push_back({p.box, p.at});
    const std::vector<std::pair<Span, int>> wantParts = {
        {{{40, 20, 10}, {60, 40, 30}}, 1},  // above the passage
        {{{40, 0, 10}, {60, 20, 15}}, 1},   // beside it, low z
        {{{40, 0, 25}, {60, 20, 30}}, 1},   // beside it, high z
    };
    EXPECT_EQ(parts, wantParts);

    // The bounds are strict, so a point on a shared face is inside neither of the segments that
    // share it.
    auto inside = [](const Seg& s, V3 p) {
        return s.lo.x < p.x && p.x < s.hi.x && s.lo.y < p.y && p.y < s.hi.y && s.lo.z < p.z &&
               p.z < s.hi.z;
    };
    auto count = [&](V3 p) {
        auto segs = segmentsIn(b);
        return std::count_if(segs.begin(), segs.end(), [&](const Seg& s) { return inside(s, p); });
    };
    EXPECT_EQ(count({50, 10, 20}), 1);  // the passage through the pillar is open
    EXPECT_EQ(count({50, 30, 20}), 0);  // the pillar above it is not
    EXPECT_EQ(count({50, 10, 12}), 0);  // nor beside it
    double volume = 0;
    for (const Seg& s : segmentsIn(b)) {
        EXPECT_EQ(s.room, 0) << s;  // the hall was drawn first, so the passage is the hall's
        volume += (s.hi.x - s.lo.x) * (s.hi.y - s.lo.y) * (s.hi.z - s.lo.z);
    }
    EXPECT_EQ(volume, 100 * 40 * 40 - 20 * 20 * 20 - 2 * 20 * 20 * 5);
}

TEST(Segments, NothingToBuild) {
    Room turnedSolid = solid(10, 10, 10, 20, 20, 20);
    turnedSolid.rot = {0, 45, 0};
    // A width of 0 or a height of -1 makes a room not real, so it yields no segments.
    expectCases({
        {"empty", {}, 0, {}},
        {"only solids", {solid(0, 0, 0, 20, 20, 20), solid(40, 0, 0, 20, 20, 20)}, 0, {}},
        {"rooms that are not real", {box(0, 0, 0, 0, 20, 20), box(0, 0, 0, 20, -1, 20)}, 0, {}},
    });
    // Turned solids are built around, never cut into rooms: they have no solid parts.
    EXPECT_TRUE(solidParts(blockout({box(0, 0, 0, 40, 40, 40), turnedSolid}))->empty());
}

// The zero-width room still holds index 0, so the solid part's at is 1. at is the solid's place
// among all rooms, and it decides which rooms the part cuts.
TEST(Segments, RoomsThatAreNotRealStillCountInDrawingOrder) {
    auto b = blockout({box(0, 0, 0, 0, 10, 10), solid(0, 0, 0, 10, 10, 10)});
    auto parts = solidParts(b);
    ASSERT_EQ(parts->size(), 1u);
    EXPECT_EQ((*parts)[0].at, 1);
    EXPECT_EQ((*parts)[0].room, b->rooms[1]);
}

// ---- Caches ----

TEST(SegmentsCache, OneBuildPerStateAndANewStateIsBuiltAfresh) {
    auto b = blockout({A, B});
    SegmentsRef first = segmentsOf(b);
    EXPECT_EQ(segmentsOf(b), first);
    EXPECT_EQ(solidParts(b), solidParts(b));
    auto copy = std::make_shared<const Blockout>(*b);  // same rooms, another state
    EXPECT_NE(segmentsOf(copy), first);
    EXPECT_EQ(listOf(copy, *segmentsOf(copy)), listOf(b, *first));
}

// Results live only as long as their state. Once b is released and the caches are used again, the
// weak pointers show that nothing keeps the old results alive.
TEST(SegmentsCache, EntriesGoWithTheirState) {
    auto b = blockout({A, B, solid(0, 0, 0, 10, 10, 10)});
    std::weak_ptr<const Segments> segs = segmentsOf(b);
    std::weak_ptr<const SolidParts> parts = solidParts(b);
    EXPECT_FALSE(segs.expired());
    EXPECT_FALSE(parts.expired());
    b.reset();
    auto other = blockout({C});  // touching the caches lets them drop what has no state
    segmentsOf(other);
    EXPECT_TRUE(segs.expired());
    EXPECT_TRUE(parts.expired());
}

// A stale entry kept for the first state would return A's box here, but the expected list holds
// only B's.
TEST(SegmentsCache, NewStateWhereADeadOneWasIsBuiltAfresh) {
    // Made apart from its count, a state's memory goes as soon as the state does, and the
    // allocator usually hands that very place to the next state of the same size.
    auto apart = [](const BlockoutRef& b) { return BlockoutRef(new Blockout(*b)); };
    auto first = apart(blockout({A}));
    segmentsOf(first);
    first.reset();
    auto second = apart(blockout({B}));
    EXPECT_EQ(listOf(second, *segmentsOf(second)),
              std::vector<Seg>{seg(40, 10, 10, 80, 30, 30, 0)});
}

// The other thread builds its own result: a different pointer holding the same list.
TEST(SegmentsCache, EachThreadHasItsOwn) {
    auto b = blockout({A, B});
    SegmentsRef here = segmentsOf(b);
    SegmentsRef there;
    std::thread([&] { there = segmentsOf(b); }).join();
    EXPECT_NE(here, there);
    EXPECT_EQ(listOf(b, *there), listOf(b, *here));
}

// ---- The build against the plain loops it stands for ----
// Every pair of pieces, every piece made so far, and whole passes of crossing cuts until one
// adds nothing: slow, but plainly the rules. The builder must give exactly the same lists.

namespace plain {

// Each real, unturned solid starts as its box and loses every later room that is real and not
// solid. Earlier rooms and other solids never cut it. Its parts carry its index as at, which
// separates the rooms drawn before it from those drawn after.
SolidParts solidParts(const Blockout& b) {
    SolidParts out;
    for (std::size_t s = 0; s < b.rooms.size(); ++s) {
        const Room& r = *b.rooms[s];
        if (!r.solid || !real(r) || turned(r)) continue;
        std::vector<Span> left = {span(r)};
        for (std::size_t later = s + 1; later < b.rooms.size(); ++later) {
            const Room& q = *b.rooms[later];
            if (!real(q) || q.solid) continue;
            std::vector<Span> next;
            for (const Span& part : left)
                for (const Span& piece : subtract(part, span(q))) next.push_back(piece);
            left = next;
        }
        for (const Span& part : left) out.push_back({part, b.rooms[s], static_cast<int>(s)});
    }
    return out;
}

// Walled rooms come first, each group in drawing order. Each real, non-solid room then loses every
// solid part drawn after it and every piece already placed, so whichever room is placed first
// keeps an overlap. The pieces stay in placement order.
Pieces pieces(const Blockout& b, const SolidParts& parts) {
    Pieces out;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < b.rooms.size(); ++i)
        if (walled(*b.rooms[i])) order.push_back(i);
    for (std::size_t i = 0; i < b.rooms.size(); ++i)
        if (!walled(*b.rooms[i])) order.push_back(i);
    for (std::size_t i : order) {
        const Room& r = *b.rooms[i];
        if (r.solid || !real(r)) continue;
        std::vector<Span> left = {span(r)};
        auto take = [&](const Span& cut) {
            std::vector<Span> next;
            for (const Span& part : left)
                for (const Span& piece : subtract(part, cut)) next.push_back(piece);
            left = next;
        };
        for (const SolidPart& p : parts)
            if (p.at > static_cast<int>(i)) take(p.box);
        for (const Piece& p : out) take(p.box);
        for (const Span& part : left) out.push_back({part, b.rooms[i]});
    }
    return out;
}

// Two pieces touch on axis k when the high face of one lies on the low face of the other. The face
// is their overlap on the two other axes and is kept only when both lengths are positive, so
// pieces meeting along an edge or at a corner make no contact.
Contacts contacts(const Pieces& pieces) {
    Contacts out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            for (int k = 0; k < 3; ++k) {
                const Span &a = pieces[i].box, &c = pieces[j].box;
                if (a.hi[k] != c.lo[k] && c.hi[k] != a.lo[k]) continue;
                Touch t{k, {}, {}};
                bool open = true;
                for (int m = 0; m < 3; ++m) {
                    if (m == k) continue;
                    t.lo[m] = std::max(a.lo[m], c.lo[m]);
                    t.hi[m] = std::min(a.hi[m], c.hi[m]);
                    open = open && t.hi[m] > t.lo[m];
                }
                if (open) out.push_back({static_cast<int>(i), static_cast<int>(j), t});
            }
    return out;
}

using Sets = std::vector<std::array<std::set<double>, 3>>;

// A cut counts only strictly inside the piece's span on that axis, so ends and outside values are
// dropped. The result is true only for a value not yet present, and that is what ends the carrying
// loop.
bool add(Sets& sets, const Pieces& pieces, std::size_t p, int k, double c) {
    if (!(c > pieces[p].box.lo[k] && c < pieces[p].box.hi[k])) return false;
    return sets[p][k].insert(c).second;
}

// Each piece's sets start with its two ends on every axis. Then come the ends of each contact face
// on the two axes across it, the ends of each solid part it touches over a face of positive area,
// and the even splits for length. Last, cuts are carried across open faces in passes.
Sets cuts(const Blockout& b, const Pieces& pieces, const Contacts& contacts,
          const SolidParts& parts) {
    Sets sets(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (int k = 0; k < 3; ++k) sets[p][k] = {pieces[p].box.lo[k], pieces[p].box.hi[k]};
    for (const Contact& c : contacts)
        for (int m = 0; m < 3; ++m)
            if (m != c.face.k)
                for (int p : {c.i, c.j})
                    for (double at : {c.face.lo[m], c.face.hi[m]}) add(sets, pieces, p, m, at);
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (const SolidPart& s : parts)
            for (int k = 0; k < 3; ++k) {
                const Span &a = pieces[p].box, &c = s.box;
                if (a.hi[k] != c.lo[k] && c.hi[k] != a.lo[k]) continue;
                bool open = true;
                for (int m = 0; m < 3; ++m)
                    if (m != k)
                        open = open && std::min(a.hi[m], c.hi[m]) > std::max(a.lo[m], c.lo[m]);
                if (!open) continue;
                for (int m = 0; m < 3; ++m)
                    if (m != k)
                        for (double at : {c.lo[m], c.hi[m]}) add(sets, pieces, p, m, at);
            }
    // A maxSegment above 0 is capped at LONGEST, and 0 or below means LONGEST itself.
    const int most = b.maxSegment > 0 ? std::min(b.maxSegment, LONGEST) : LONGEST;
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (int k = 0; k < 3; ++k) {
            double lo = pieces[p].box.lo[k], len = pieces[p].box.hi[k] - lo;
            // For a length of 400 and a longest side of 300, n is 2 and the single cut lands at
            // 200. A length no longer than most gives n of 1 and no cut.
            int n = static_cast<int>(std::ceil(len / most));
            for (int s = 1; s < n; ++s) add(sets, pieces, p, k, lo + roundHalfUp(s * len / n));
        }
    // Whole passes repeat until one adds nothing, since a carried cut can go on to cross further
    // faces, as in the chain case.
    for (bool added = true; added;) {
        added = false;
        for (const Contact& c : contacts)
            for (int m = 0; m < 3; ++m) {
                if (m == c.face.k) continue;
                // Cuts go both ways across the face. add is written before || so it still runs
                // once added is already true.
                for (auto [from, to] : {std::pair{c.i, c.j}, std::pair{c.j, c.i}})
                    for (double at : std::set<double>(sets[from][m]))
                        if (at > c.face.lo[m] && at < c.face.hi[m])
                            added = add(sets, pieces, to, m, at) || added;
            }
    }
    return sets;
}

// Each piece becomes the grid of its sorted, unique cuts: x outermost, then y, then z, with pieces
// in placement order. That is the order the builder's list is compared in.
std::vector<Seg> segments(const BlockoutRef& b) {
    SolidParts parts = solidParts(*b);
    Pieces ps = pieces(*b, parts);
    Sets sets = cuts(*b, ps, contacts(ps), parts);
    std::vector<Seg> out;
    for (std::size_t p = 0; p < ps.size(); ++p) {
        std::vector<double> xs(sets[p][0].begin(), sets[p][0].end());
        std::vector<double> ys(sets[p][1].begin(), sets[p][1].end());
        std::vector<double> zs(sets[p][2].begin(), sets[p][2].end());
        for (std::size_t x = 0; x + 1 < xs.size(); ++x)
            for (std::size_t y = 0; y + 1 < ys.size(); ++y)
                for (std::size_t z = 0; z + 1 < zs.size(); ++z)
                    out.push_back({{xs[x], ys[y], zs[z]}, {xs[x + 1], ys[y + 1], zs[z + 1]},
                                   placeOf(*b, ps[p].room)});
    }
    return out;
}

}  // namespace plain

// Small boxes on a coarse lattice, so that many touch and overlap, with now and then a long
// one that crosses many others; solids, walled rooms, duplicates, turned solids and boxes that
// are not real mixed in. Small largest sizes only come with few boxes, to keep it quick.
BlockoutRef randomBlockout(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One block-out in ten is large, with 60 to 160 boxes spread over a wider area.
    const bool many = pick(0, 9) == 0;
    const int count = many ? pick(60, 160) : pick(1, 30);
    // A lattice of 1 comes only with few boxes, one time in four. Otherwise places and sizes are
    // multiples of 10.
    const int step = !many && pick(0, 3) == 0 ? 1 : 10;
    const int wide = many ? 600 : 150;
    std::vector<Room> rooms;
    for (int n = 0; n < count; ++n) {
        auto size = [&] { return step * pick(1, 60 / step); };
        Room r = box(step * pick(-2, wide / step), step * pick(0, 60 / step),
                     step * pick(-2, wide / step), size(), size(), size());
        // About one box in thirteen is stretched to 100 to 700 along x or z, so it crosses many
        // others.
        if (pick(0, 12) == 0) (pick(0, 1) ? r.w : r.d) = pick(100, 700);
        // Kinds 0 to 3 make solids, 4 and 5 give grate or illusion sides, 6 gives a zero width, 7
        // gives a solid turned 30 degrees about y, and 8 copies an earlier box's place and size.
        // Kinds 9 to 19 stay plain rooms.
        int kind = pick(0, 19);
        if (kind < 4) r.solid = true;
        if (kind == 4) r.sides = SideKind::Grate;
        if (kind == 5) r.sides = SideKind::Illusion;
        if (kind == 6) r.w = 0;
        if (kind == 7) r.solid = true, r.rot = std::array<double, 3>{0, 30, 0};
        if (kind == 8 && !rooms.empty()) {
            Room same = rooms[static_cast<std::size_t>(pick(0, n - 1))];
            r.x = same.x, r.y = same.y, r.z = same.z, r.w = same.w, r.h = same.h, r.d = same.d;
        }
        rooms.push_back(r);
    }
    // Indices 0 to 3 keep the default of 0. With many boxes the pick stops at 60, so 25 and 13
    // come only with few boxes.
    const int sizes[] = {0, 0, 0, 0, 500, 120, 60, 25, 13};
    return blockout(rooms, sizes[pick(0, many ? 6 : 8)]);
}

// The plain loops skip turned solids entirely, and a width of 0 makes the builder treat them as
// not real too.
BlockoutRef withoutTurnedSolids(const BlockoutRef& b) {
    auto out = std::make_shared<Blockout>(*b);
    for (RoomRef& r : out->rooms) {
        if (!turned(*r)) continue;
        Room flat = *r;
        flat.w = 0;  // kept in place, so that the drawing order stays as it was
        // The copied block-out shares its room pointers with b, so the flat room goes in through a
        // new pointer and b keeps its turned solid.
        r = std::make_shared<const Room>(flat);
    }
    return out;
}

TEST(Segments, SameAsThePlainLoopsOnRandomBlockouts) {
    // The seed is fixed, so every run checks the same 300 block-outs, and a traced number finds a
    // failing one again.
    std::mt19937 rng(20240611);
    for (int n = 0; n < 300; ++n) {
        BlockoutRef b = randomBlockout(rng);
        SCOPED_TRACE("block-out " + std::to_string(n) + " of " +
                     std::to_string(b->rooms.size()) + " boxes");
        // Each stage is compared before the next one uses it, so a mismatch points at the first
        // stage that differs.
        const SolidParts parts = plain::solidParts(*b);
        const SolidParts& fast = *solidParts(b);
        ASSERT_EQ(fast.size(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ASSERT_EQ(fast[i].box, parts[i].box) << "part " << i;
            ASSERT_EQ(fast[i].room, parts[i].room) << "part " << i;
            ASSERT_EQ(fast[i].at, parts[i].at) << "part " << i;
        }
        const Pieces pieces = plain::pieces(*b, parts);
        const Pieces fastPieces = piecesOf(*b, fast);
        ASSERT_EQ(fastPieces.size(), pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(fastPieces[i].box, pieces[i].box) << "piece " << i;
            ASSERT_EQ(fastPieces[i].room, pieces[i].room) << "piece " << i;
        }
        const Contacts contacts = plain::contacts(pieces);
        const Contacts fastContacts = contactsOf(pieces);
        ASSERT_EQ(fastContacts.size(), contacts.size());
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            const Contact &f = fastContacts[i], &c = contacts[i];
            ASSERT_TRUE(f.i == c.i && f.j == c.j && f.face.k == c.face.k &&
                        f.face.lo == c.face.lo && f.face.hi == c.face.hi)
                << "contact " << i;
        }
        // The plain loops know nothing of the cages around turned solids: compare the boxes
        // without them.
        const BlockoutRef unturned = withoutTurnedSolids(b);
        // Reading b itself is fine here, since plain solidParts skips turned solids and plain
        // pieces skips every solid.
        const std::vector<Seg> want = plain::segments(b);
        // Over the limit the builder returns no segments at all and reports a passed count above
        // FILE_SEGMENTS. This is checked on the unturned block-out, the one the plain count
        // describes.
        if (want.size() > static_cast<std::size_t>(FILE_SEGMENTS)) {
            // More than a level file holds: the build stops and says so.
            EXPECT_TRUE(segmentsOf(unturned)->empty());
            EXPECT_GT(segmentsPassed(unturned), static_cast<std::size_t>(FILE_SEGMENTS));
            continue;
        }
        // Order counts as well as content.
        ASSERT_EQ(segmentsIn(unturned), want);
    }
}

}  // namespace
}  // namespace cubrik
