// Random rooms with turned boxes, cylinders and cones in them, from block-out to level file
// and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../builder/RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/builder/turned/SoundCell.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/GameView.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

BlockoutRef randomLevel(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Room> rooms;
    const int roomCount = pick(1, 3);
    for (int n = 0; n < roomCount; ++n) {
        // Each room starts where the last one ends, so that they join.
        const int x = n == 0 ? 0 : rooms.back().x + rooms.back().w;
        rooms.push_back(test::roomAt("room" + std::to_string(n), x, 0, pick(-1, 1) * 20,
                                     20 * pick(3, 8), 20 * pick(2, 5), 20 * pick(3, 8)));
    }
    const int solids = pick(1, 3);
    const Shape shapes[] = {Shape::Box, Shape::Cylinder, Shape::Cone};
    for (int n = 0; n < solids; ++n) {
        const Room& in = rooms[static_cast<std::size_t>(pick(0, roomCount - 1))];
        Room s = test::solidAt(shapes[pick(0, 2)], pick(8, 30), pick(8, 30), pick(8, 30),
                               {double(pick(-60, 60)), double(pick(-90, 90)), double(pick(-60, 60))});
        s.id = s.name = "solid" + std::to_string(n);
        // Half of them well inside, the others anywhere up to a little through a wall.
        const int slack = pick(0, 1) ? -10 : 25;
        s.x = in.x + pick(slack, std::max(slack, in.w - s.w - slack));
        s.y = in.y + pick(slack, std::max(slack, in.h - s.h - slack));
        s.z = in.z + pick(slack, std::max(slack, in.d - s.d - slack));
        rooms.push_back(s);
    }
    return test::blockoutOf(std::move(rooms));
}

// Inside (or on) every one of the segment's side triangles, as seen from its middle.
bool inside(const std::array<V3, 8>& c, V3 p) {
    V3 mid{0, 0, 0};
    for (V3 q : c) mid = mid + q * 0.125;
    for (const auto& side : SIDE_CORNERS)
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            const V3 a = c[side[tri[0]]], b = c[side[tri[1]]], d = c[side[tri[2]]];
            const V3 n = cross(b - a, d - a);
            if (dot(n, mid - a) * dot(n, p - a) < -1e-6 * length(n)) return false;
        }
    return true;
}

TEST(TurnedLevels, RandomBlockoutsBuildSoundLevelsThatReadBack) {
    std::mt19937 rng(151);
    for (int n = 0; n < 24; ++n) {
        const BlockoutRef b = randomLevel(rng);
        SCOPED_TRACE("block-out " + std::to_string(n));
        const Segments& segs = *segmentsOf(b);
        ASSERT_FALSE(segs.empty());
        const std::vector<Problem> told = problems(b);
        for (const SegmentBox& s : segs) {
            if (soundCell(segmentCorners(s))) continue;
            ASSERT_TRUE(s.around) << "a plain segment came out unsound";
            const std::string start = s.around->name + " leaves ";
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const Problem& p) {
                return p.text.rfind(start, 0) == 0;
            })) << s.around->name << " is not told of";
        }
        Result<Level> level = buildLevel(b, segs);
        ASSERT_TRUE(level.ok()) << level.message();
        Result<Bytes> bytes = writeLevelFile(*level);
        ASSERT_TRUE(bytes.ok()) << bytes.message();
        Result<TexturedLevel> back = readTextured(*bytes);
        ASSERT_TRUE(back.ok()) << back.message();
        ASSERT_EQ(back->segments, static_cast<int>(segs.size()));
        for (const LevelObject& o : back->objects) {
            std::array<V3, 8> c;
            for (int k = 0; k < 8; ++k) {
                const auto v = static_cast<std::size_t>(
                    back->verts[static_cast<std::size_t>(o.segment * 8 + k)]);
                c[k] = {back->positions[3 * v], back->positions[3 * v + 1],
                        back->positions[3 * v + 2]};
            }
            EXPECT_TRUE(inside(c, {o.pos[0], o.pos[1], o.pos[2]})) << "start in " << o.segment;
        }
        // Where every segment is sound, the game, splitting sides as settled, sees none bend in;
        // or the solid it is built around is told of already. A sound segment is convex split
        // one way or the other, and a side it shares may be settled the other way.
        const std::vector<SideSplits> splits = splitsOf(*level);
        for (std::size_t i = 0; i < segs.size(); ++i) {
            if (!soundCell(segmentCorners(segs[i]))) continue;
            if (inwardEdges(*level, static_cast<int>(i), splits).empty()) continue;
            const RoomRef& by = segs[i].around;
            EXPECT_TRUE(by && std::any_of(told.begin(), told.end(), [&](const Problem& p) {
                            return p.room == std::optional<std::string>(by->id) && !p.note;
                        }))
                << "segment " << i;
        }
    }
}

}  // namespace
}  // namespace cubrik
