// Turned solids placed where people put them in a 200 x 100 x 200 room: on the floor, floor to
// ceiling, leaning, near a wall; each shape at turns from 10 to 80 degrees. Each is built, every
// segment around it sound and the level sound in the game's own eyes, or the problems say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <sstream>

#include "../builder/RoomMaker.h"
#include "cubrik/builder/Cage.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/builder/SolidMeasure.h"
#include "cubrik/builder/turned/Clearances.h"
#include "cubrik/builder/turned/SoundCell.h"
#include "cubrik/game/GameChecks.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

struct Placement {
    const char* name;
    Shape shape;
    int x, y, z, w, h, d;
    // The turn for an angle t: about the upright axis, or leaning about z.
    bool leaning;
};

constexpr int TURNS[] = {10, 20, 35, 45, 60, 80};

const Placement PLACEMENTS[] = {
    {"box crate on the floor", Shape::Box, 85, 0, 85, 30, 30, 30, false},
    {"box pillar floor to ceiling", Shape::Box, 85, 0, 85, 30, 100, 30, false},
    {"box leaning on the floor", Shape::Box, 85, 0, 85, 20, 60, 20, true},
    {"long box on the floor", Shape::Box, 85, 0, 92, 30, 50, 15, false},
    {"long box through the floor", Shape::Box, 85, -5, 92, 30, 50, 15, false},
    {"box 3 from a wall", Shape::Box, 3, 30, 85, 30, 30, 30, false},
    {"cylinder on the floor", Shape::Cylinder, 85, 0, 85, 30, 60, 30, false},
    {"cylinder floor to ceiling", Shape::Cylinder, 85, 0, 85, 30, 100, 30, false},
    {"cylinder leaning on the floor", Shape::Cylinder, 85, 0, 85, 20, 60, 20, true},
    {"cylinder 3 from a wall", Shape::Cylinder, 3, 30, 85, 30, 30, 30, false},
    {"cone on the floor", Shape::Cone, 85, 0, 85, 30, 40, 30, false},
    {"cone floor to ceiling", Shape::Cone, 85, 0, 85, 30, 100, 30, false},
    {"cone leaning on the floor", Shape::Cone, 85, 0, 85, 20, 60, 20, true},
    {"cone 3 from a wall", Shape::Cone, 3, 30, 85, 30, 30, 30, false},
    {"sphere on the floor", Shape::Sphere, 80, 0, 80, 40, 40, 40, false},
    {"sphere floor to ceiling", Shape::Sphere, 50, 0, 50, 100, 100, 100, false},
    {"sphere leaning on the floor", Shape::Sphere, 80, 0, 80, 40, 40, 40, true},
    {"sphere 3 from a wall", Shape::Sphere, 3, 30, 80, 40, 40, 40, false},
};

BlockoutRef placed(const Placement& p, int turn) {
    Room room = test::roomAt("room", 0, 0, 0, 200, 100, 200);
    Room solid = test::solidAt(p.shape, p.w, p.h, p.d,
                               p.leaning ? std::array<double, 3>{0, 0, double(turn)}
                                         : std::array<double, 3>{0, double(turn), 0});
    solid.id = solid.name = "solid";
    solid.x = p.x, solid.y = p.y, solid.z = p.z;
    return test::blockoutOf({room, solid});
}

// Built: some segment is built against the solid; sound: every segment around it is, and the
// game finds nothing wrong with the level.
struct Outcome {
    bool built = false, sound = true, told = false;
};

Outcome outcomeOf(const BlockoutRef& b) {
    Outcome o;
    const Segments& segs = *segmentsOf(b);
    for (const SegmentBox& s : segs) {
        if (s.inner && s.inner->solid == b->rooms[1]) o.built = true;
        if (s.around && !soundCell(segmentCorners(s))) o.sound = false;
    }
    const std::optional<Level> level = levelShape(segs);
    for (std::size_t i = 0; level && i < segs.size(); ++i)
        if (gameFaults(*level, static_cast<int>(i)).any()) o.sound = false;
    for (const Problem& p : problems(b))
        o.told = o.told || (!p.note && p.room == std::optional<std::string>("solid"));
    return o;
}

// The table of placements: "+" built and sound, "~" built and the rest told, "-" not built
// (and told).
TEST(TurnedPlacement, EveryShapeTouchingOrNearAWallIsBuiltOrTold) {
    std::ostringstream table;
    int built = 0, sound = 0, all = 0;
    for (const Placement& p : PLACEMENTS) {
        table << p.name << ":";
        for (int turn : TURNS) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(turn));
            const Outcome o = outcomeOf(placed(p, turn));
            ++all;
            built += o.built;
            sound += o.built && o.sound;
            table << " " << turn << (o.built ? (o.sound ? "+" : "~") : "-");
            // Whatever the game would get wrong, or can't be built, is said by the solid.
            if (!o.built || !o.sound) {
                EXPECT_TRUE(o.told);
            }
        }
        table << "\n";
    }
    std::cout << table.str() << built << " of " << all << " built, " << sound << " sound\n";
    EXPECT_GE(built, 106);
    EXPECT_GE(sound, 100);
}

bool builtAround(const Segments& segs, const RoomRef& solid) {
    return std::any_of(segs.begin(), segs.end(), [&](const SegmentBox& s) {
        return s.inner && s.inner->solid == solid;
    });
}

// What the problems say by each box, by id.
bool toldOf(const std::vector<Problem>& told, const std::string& id) {
    return std::any_of(told.begin(), told.end(), [&](const Problem& p) {
        return !p.note && p.room == std::optional<std::string>(id);
    });
}

// The message's promise: with its least clearance clear all round, a turned solid is built.
TEST(TurnedPlacement, TheLeastClearanceAllRoundAlwaysBuilds) {
    std::mt19937 rng(29);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Shape shapes[] = {Shape::Box, Shape::Cylinder, Shape::Cone, Shape::Sphere};
    int tried = 0;
    for (int n = 0; n < 40; ++n) {
        const Shape shape = shapes[pick(0, 3)];
        Room solid = test::solidAt(shape, pick(6, 40), pick(6, 40), pick(6, 40),
                                   {double(pick(-80, 80)), double(pick(-80, 80)), double(pick(-80, 80))});
        if (shape == Shape::Sphere) solid.h = solid.d = solid.w;
        solid.id = solid.name = "solid";
        const std::vector<int> margins = clearances(solid);
        if (margins.empty()) continue;
        ++tried;
        const int least = *std::min_element(margins.begin(), margins.end());
        // The room holds the cage of that clearance, and up to a few units more each way.
        const Span cage = cageOf(solid, least);
        Room room = test::roomAt("room", int(cage.lo.x) - pick(0, 3), int(cage.lo.y) - pick(0, 3),
                                 int(cage.lo.z) - pick(0, 3), 0, 0, 0);
        room.w = int(cage.hi.x) + pick(0, 3) - room.x;
        room.h = int(cage.hi.y) + pick(0, 3) - room.y;
        room.d = int(cage.hi.z) + pick(0, 3) - room.z;
        const BlockoutRef b = test::blockoutOf({room, solid});
        SCOPED_TRACE("solid " + std::to_string(n) + " with " + std::to_string(least) + " clear");
        EXPECT_TRUE(builtAround(*segmentsOf(b), b->rooms[1]));
    }
    EXPECT_GT(tried, 30);
}

// Random small levels: one to three rooms in a row, one to three turned solids each inside a
// room (touching its walls or not) and clear of one another.
BlockoutRef smallLevel(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Room> rooms;
    const int roomCount = pick(1, 3);
    for (int n = 0; n < roomCount; ++n) {
        const int x = n == 0 ? 0 : rooms.back().x + rooms.back().w;
        rooms.push_back(test::roomAt("room" + std::to_string(n), x, 0, 0, 20 * pick(4, 8),
                                     20 * pick(3, 5), 20 * pick(4, 8)));
    }
    const Shape shapes[] = {Shape::Box, Shape::Cylinder, Shape::Cone, Shape::Sphere};
    std::vector<Span> taken;
    const int solids = pick(1, 3);
    for (int n = 0, tries = 0; n < solids && tries < 50; ++tries) {
        const Room& in = rooms[static_cast<std::size_t>(pick(0, roomCount - 1))];
        Room s = test::solidAt(shapes[pick(0, 3)], pick(10, 40), pick(10, 50), pick(10, 40),
                               {0, double(pick(5, 85)), 0});
        // Stood upright, or leaning too.
        if (pick(0, 2) == 0) (*s.rot)[2] = pick(-40, 40);
        if (s.shape == Shape::Sphere) s.h = s.d = s.w;
        s.id = s.name = "solid" + std::to_string(n);
        s.x = in.x + pick(0, in.w - s.w), s.z = in.z + pick(0, in.d - s.d);
        s.y = pick(0, 1) ? in.y : in.y + pick(0, in.h - s.h);
        // Inside its room, up to touching, and clear of the others' reach.
        const Span reach = reachOfShape(s);
        const Span box = span(in);
        bool inside = true;
        for (int k = 0; k < 3; ++k) inside = inside && reach.lo[k] >= box.lo[k] && reach.hi[k] <= box.hi[k];
        if (!inside) {
            // Rest it on the floor instead, where it leans.
            s.y += int(std::ceil(box.lo.y - reach.lo.y));
            const Span again = reachOfShape(s);
            inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && again.lo[k] >= box.lo[k] && again.hi[k] <= box.hi[k];
            if (!inside) continue;
        }
        const Span own = reachOf(s);
        if (std::any_of(taken.begin(), taken.end(), [&](const Span& t) { return overlaps(t, own); }))
            continue;
        taken.push_back(own);
        rooms.push_back(s);
        ++n;
    }
    return test::blockoutOf(std::move(rooms));
}

TEST(TurnedPlacement, RandomSmallLevelsAreSoundInTheGamesEyesOrSaySo) {
    std::mt19937 rng(2029);
    int solids = 0, built = 0;
    for (int n = 0; n < 20; ++n) {
        const BlockoutRef b = smallLevel(rng);
        SCOPED_TRACE("level " + std::to_string(n));
        const Segments& segs = *segmentsOf(b);
        const std::vector<Problem> told = problems(b);
        for (const RoomRef& r : b->rooms) {
            if (!r->solid) continue;
            ++solids;
            const bool isBuilt = builtAround(segs, r);
            built += isBuilt;
            if (!isBuilt) {
                EXPECT_TRUE(toldOf(told, r->id)) << r->name << " is not told of";
            }
        }
        const std::optional<Level> level = levelShape(segs);
        ASSERT_TRUE(level);
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const GameFaults f = gameFaults(*level, static_cast<int>(i));
            if (!f.any()) continue;
            const SegmentBox& s = segs[i];
            const RoomRef& by = s.around ? s.around : s.bent ? s.bent : s.room;
            EXPECT_TRUE(toldOf(told, by->id)) << "segment " << i << " of " << by->name;
        }
    }
    std::cout << built << " of " << solids << " turned solids built\n";
    EXPECT_GE(built, 42);
}

}  // namespace
}  // namespace cubrik
