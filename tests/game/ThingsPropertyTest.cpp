// Random levels with rooms, doors, key doors, an exit and things: what the level file holds is
// checked against what the game would do with it, by a flight over the file read back, and the
// problems must say so wherever players can't finish.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "ThingsLevels.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

using test::room;
using test::thing;

constexpr int GRID = 4, CELL_W = 40;

// Rooms on a grid (neighbours joined end to end), some with a door slab in their low-x or low-z
// mouth, one with an exit slab out of its high-x end; the reactor, keys, robots and a start at
// random places, some of them out in the rock.
Blockout randomLevel(std::mt19937& rng) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Blockout b;
    b.name = "Random";
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < GRID; ++i)
        for (int k = 0; k < GRID; ++k)
            if (pick(4) > 0) cells.push_back({i, k});
    if (cells.empty()) cells.push_back({0, 0});
    int n = 0;
    for (auto [i, k] : cells)
        b.rooms.push_back(room("r" + std::to_string(n++), i * CELL_W, 0, k * CELL_W, CELL_W, 20, CELL_W));
    for (auto [i, k] : cells) {
        if (pick(3) > 0) continue;
        const DoorKey key = static_cast<DoorKey>(pick(4));
        if (pick(2))
            b.rooms.push_back(room("d" + std::to_string(n++), i * CELL_W, 0, k * CELL_W, 4, 20, CELL_W,
                                   SideKind::Door, key));
        else
            b.rooms.push_back(room("d" + std::to_string(n++), i * CELL_W, 0, k * CELL_W, CELL_W, 20, 4,
                                   SideKind::Door, key));
    }
    if (pick(5) > 0) {
        auto [i, k] = cells[pick(static_cast<int>(cells.size()))];
        b.rooms.push_back(room("exit", (i + 1) * CELL_W - 4, 0, k * CELL_W, 24, 20, CELL_W, SideKind::Exit));
    }
    auto somewhere = [&]() -> V3 {
        auto [i, k] = cells[pick(static_cast<int>(cells.size()))];
        if (pick(12) == 0) return {-100.0 - pick(50), 5, 5};  // out in the rock
        return {i * CELL_W + 2.0 + pick(36), 1.0 + pick(18), k * CELL_W + 2.0 + pick(36)};
    };
    const int reactors = pick(6) == 0 ? 0 : 1 + (pick(8) == 0);
    for (int r = 0; r < reactors; ++r) b.things.push_back(thing(ThingKind::Reactor, somewhere()));
    for (const char* key : {"blue-key", "red-key", "gold-key"})
        if (pick(3) > 0) b.things.push_back(thing(ThingKind::Powerup, somewhere(), *powerupFromId(key)));
    for (int r = pick(5); r > 0; --r)
        b.things.push_back(thing(ThingKind::Robot, somewhere(), pick(17), pick(360)));
    if (pick(2)) b.things.push_back(thing(ThingKind::Start, somewhere(), 0, pick(360)));
    b.things.push_back(thing(ThingKind::Hostage, somewhere()));
    return b;
}

// A flight over the level as the file holds it: through sides with no wall, illusions, open
// sides and doors that open for the keys held (keys held when a key powerup lies in a segment
// reached), and, after the reactor, through the doors its record opens.
struct FileFlight {
    const GameRecords& g;
    std::vector<char> opened;  // per wall

    bool passable(int seg, int side, const std::array<bool, 9>& keys) const {
        const int w = g.sideWalls[seg][side];
        if (w < 0) return true;
        const WallRecord& r = g.walls[w];
        if (r.type == 3 || r.type == 4 || opened[w]) return true;
        if (r.type != 2 || (r.flags & 0x08)) return false;
        return r.keys == 1 || keys[r.keys];
    }

    std::vector<char> from(int start) const {
        std::array<bool, 9> keys{};
        std::vector<char> seen;
        for (bool more = true; more;) {
            seen.assign(g.children.size(), 0);
            std::vector<int> queue{start};
            seen[start] = 1;
            for (std::size_t q = 0; q < queue.size(); ++q)
                for (int side = 0; side < 6; ++side) {
                    const int next = g.children[queue[q]][side];
                    if (next < 0 || seen[next] || !passable(queue[q], side, keys)) continue;
                    seen[next] = 1;
                    queue.push_back(next);
                }
            more = false;
            for (const ObjectRecord& o : g.objects)
                if (o.type == 7 && o.id >= 4 && o.id <= 6 && seen[o.segment]) {
                    const int key = 2 << (o.id - 4);
                    more |= !keys[key];
                    keys[key] = true;
                }
        }
        return seen;
    }
};

bool inSegment(const TexturedLevel& l, const ObjectRecord& o) {
    std::array<double, 3> lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (int c = 0; c < 8; ++c) {
        const int v = l.verts[8 * o.segment + c];
        for (int k = 0; k < 3; ++k) {
            const double p = k == 2 ? -l.positions[3 * v + k] : l.positions[3 * v + k];
            lo[k] = std::min(lo[k], p);
            hi[k] = std::max(hi[k], p);
        }
    }
    for (int k = 0; k < 3; ++k) {
        const double p = o.pos[k] / 65536.0;
        if (p < lo[k] - 1e-3 || p > hi[k] + 1e-3) return false;
    }
    return true;
}

bool saysUnfinishable(const std::vector<Problem>& list) {
    return std::any_of(list.begin(), list.end(), [](const Problem& p) {
        return p.text.starts_with("Players can't");
    });
}

TEST(ThingsProperty, RandomLevelsHoldWhatTheGameNeeds) {
    std::mt19937 rng(20261214);
    int finishable = 0, not_ = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const auto b = std::make_shared<const Blockout>(randomLevel(rng));
        const SegmentsRef segs = segmentsOf(b);
        auto level = buildLevel(b, *segs);
        ASSERT_TRUE(level) << level.error().message;
        auto bytes = writeLevelFile(*level);
        ASSERT_TRUE(bytes);
        auto read = readGameRecords(*bytes);
        ASSERT_TRUE(read) << read.error().message;
        auto shape = readTextured(*bytes);
        ASSERT_TRUE(shape);
        const GameRecords& g = *read;

        // Every object lies in its segment; player 0 comes first.
        ASSERT_FALSE(g.objects.empty());
        EXPECT_EQ(g.objects[0].type, 4);
        EXPECT_EQ(g.objects[0].id, 0);
        for (const ObjectRecord& o : g.objects) {
            ASSERT_GE(o.segment, 0);
            ASSERT_LT(o.segment, shape->segments);
            EXPECT_TRUE(inSegment(*shape, o)) << "object of type " << o.type;
        }
        // Every trigger a wall names exists, every trigger is named by a wall, and the
        // reactor's links name door sides.
        std::vector<int> named(g.triggers.size(), 0);
        for (const WallRecord& w : g.walls) {
            if (w.trigger == 255) continue;
            ASSERT_LT(w.trigger, static_cast<int>(g.triggers.size()));
            ++named[w.trigger];
        }
        for (int count : named) EXPECT_GT(count, 0);
        for (int k = 0; k < g.reactor.links; ++k) {
            const int w = g.sideWalls[g.reactor.segs[k]][g.reactor.sides[k]];
            ASSERT_GE(w, 0);
            EXPECT_EQ(g.walls[w].type, 2);
            EXPECT_NE(g.walls[w].flags & 0x08, 0);
        }

        // The exit: its trigger sits on a door locked until the reactor's record opens it, so
        // no ship crosses it before.
        FileFlight flight{g, std::vector<char>(g.walls.size(), 0)};
        const std::vector<char> before = flight.from(g.objects[0].segment);
        std::vector<int> exitSides;  // the segments a ship leaves the mine from
        for (const WallRecord& w : g.walls)
            if (w.trigger != 255 && (g.triggers[w.trigger].flags & 8)) exitSides.push_back(w.segment);
        for (const WallRecord& w : g.walls)
            if (w.trigger != 255) {
                EXPECT_EQ(w.type, 2);
                EXPECT_EQ(w.flags, 0x08);
            }
        const auto reactor = std::find_if(g.objects.begin(), g.objects.end(),
                                          [](const ObjectRecord& o) { return o.type == 9; });
        bool done = false;
        if (reactor != g.objects.end() && before[reactor->segment]) {
            for (int k = 0; k < g.reactor.links; ++k) {
                const int w = g.sideWalls[g.reactor.segs[k]][g.reactor.sides[k]];
                flight.opened[w] = 1;
                const WallRecord& wall = g.walls[w];
                const int far = g.children[wall.segment][wall.side];
                for (int s = 0; s < 6; ++s)
                    if (g.children[far][s] == wall.segment && g.sideWalls[far][s] >= 0)
                        flight.opened[g.sideWalls[far][s]] = 1;
            }
            const std::vector<char> after = flight.from(g.objects[0].segment);
            done = std::any_of(exitSides.begin(), exitSides.end(), [&](int s) { return after[s]; });
            for (const WallRecord& w : g.walls) {
                if (w.trigger != 255 && after[w.segment]) {
                    EXPECT_TRUE(after[g.children[w.segment][w.side]]);
                }
            }
        }
        // The problems say so exactly when the level can't be finished.
        const std::vector<Problem> list = problems(b);
        std::string said;
        for (const Problem& p : list) said += p.text + "\n";
        EXPECT_EQ(saysUnfinishable(list), !done) << said;
        (done ? finishable : not_)++;
    }
    // The rounds try both kinds of level.
    EXPECT_GT(finishable, 20);
    EXPECT_GT(not_, 20);
}

}  // namespace
}  // namespace cubrik
