// What the level writer writes, the reader reads back, field for field.
#include <gtest/gtest.h>

#include <cmath>

#include "Levels.h"
#include "cubrik/fly/LevelReader.h"

namespace cubrik {
namespace {

using namespace test;

// Three segments in a row, 0 to 2, joined 0-1 by a plain opening and 1-2 by an opening with a
// door on both sides; closed sides with grates, overlays and specials; and objects of every
// block layout.
struct Sample {
    // The level to write.
    Level level;
    // The specs behind the level's object records, kept because the level holds only their bytes.
    std::vector<ObjectSpec> objects;
};

// Builds the three-segment sample for one level version and game-data version. The file-info block
// is 143 bytes from game version 29 on and 119 before.
Sample sample(int version, int gameVersion) {
    Sample out;
    Level& l = out.level;
    l.version = version;
    l.palette = {'g', 'r', 'o', 'u', 'p', 'a', '.', '2', '5', '6', '\n'};
    l.flickers = {{1, 2, 0xFF00FF00u, UNIT, UNIT / 2}};
    l.fileInfo.version = static_cast<std::uint16_t>(gameVersion);
    l.fileInfo.size = gameVersion >= 29 ? 143 : 119;
    l.fileInfo.mineFilename = B(15, 0);
    l.fileInfo.sizes[Section::Walls] = 24;
    // Sixteen vertices on a 2 by 2 by 4 grid, each offset so no coordinate is round. Vertex 5 is x
    // 20U - U/3, y 7, z 20U - 100U.
    for (int i = 0; i < 16; ++i)
        l.vertices.push_back({(i & 1) * 20 * UNIT - UNIT / 3, (i >> 1 & 1) * 20 * UNIT + 7,
                              (i >> 2) * 20 * UNIT - 100 * UNIT});
    for (int s = 0; s < 3; ++s) {
        Segment seg;
        // Vertex i is at x (i & 1), y (i >> 1 & 1), z (i >> 2) in steps of 20: each segment
        // one step on in z.
        for (int c = 0; c < 8; ++c)
            seg.verts[c] = (CORNER[c][0] | CORNER[c][1] << 1) + 4 * (s + CORNER[c][2]);
        for (int k = 0; k < 6; ++k) {
            Side& side = seg.sides[k];
            // Every side of every segment gets a distinct texture, e.g. segment 2 side 3 is 231.
            side.tmap = static_cast<std::uint16_t>(100 * s + 10 * k + 1);
            // Only side 1 carries an overlay.
            side.tmap2 = k == 1 ? static_cast<std::uint16_t>(0x4000 | (s + 40)) : 0;
            // UVLs differ by segment, side and corner and include negative u, so a swapped or
            // dropped field shows.
            for (int c = 0; c < 4; ++c)
                side.uvls[c] = {static_cast<std::int16_t>(-1024 * c + s),
                                static_cast<std::int16_t>(512 * k - c),
                                static_cast<std::uint16_t>(32768 - 1000 * c - k)};
        }
        seg.light = 40000 + s;
        out.level.segments.push_back(seg);
    }
    // Links side 4 of a to side 5 of b both ways; when walled, each of those sides also gets its
    // own wall, recorded by its index in walls.
    auto join = [&](int a, int b, bool walled) {
        l.segments[a].sides[4].child = b;
        l.segments[b].sides[5].child = a;
        if (!walled) return;
        for (auto [s, k] : {std::pair{a, 4}, std::pair{b, 5}}) {
            l.segments[s].sides[k].wall = static_cast<int>(l.walls.size());
            l.walls.push_back({s, k, 100 * UNIT, -1, 1, 0, 0, 255, 3, 0, 0, 0});
        }
    };
    join(0, 1, false);
    join(1, 2, true);
    // A closed side that also has a wall, so it stays textured.
    l.segments[2].sides[0].wall = static_cast<int>(l.walls.size());
    l.walls.push_back({2, 0, 0, -1, WALL_CLOSED, 0, 0, 255, 255, 0, 0, 0});
    l.segments[0].matcen = 0;
    l.segments[0].special = 4;
    l.segments[1].value = 3;
    l.segments[2].specialBit = true;
    l.matcens = {{{1, 0}, 0, 0, 0, 0}};

    // Each object's id, position and size are derived from its type or segment, so records can't
    // be confused. The orientation is a quarter turn, so the reader's negation of the third column
    // can be checked.
    auto add = [&](int type, int control, int movement, int render, int vclip, int segment) {
        ObjectSpec o;
        o.type = type;
        o.id = type * 3;
        o.control = control;
        o.movement = movement;
        o.render = render;
        o.vclip = vclip;
        o.segment = segment;
        o.pos = {segment * 20 * UNIT + 5, 10 * UNIT, -90 * UNIT + 321};
        o.orient = {0, 0, UNIT, 0, UNIT, 0, -UNIT, 0, 0};
        o.size = 3 * UNIT + segment;
        out.objects.push_back(o);
        l.objects.push_back({objectBytes(o, gameVersion)});
    };
    // Control, movement and render types together cover each block layout objectBytes writes,
    // including a vclip for render types 5, 4 and 2.
    add(OBJ_PLAYER, 4, 1, 1, -1, 0);
    add(2, 1, 1, 1, -1, 1);
    add(OBJ_POWERUP, 9, 0, 5, 12, 2);
    add(OBJ_HOSTAGE, 0, 0, 4, 33, 2);
    // An object with segment -1.
    add(9, 14, 3, 2, 7, -1);
    return out;
}

// Writes the level, reads it back textured and checks every field against the source data.
void expectReadsBack(const Sample& s) {
    const Level& l = s.level;
    Result<Bytes> file = writeLevelFile(l);
    ASSERT_TRUE(file.ok());
    Result<TexturedLevel> r = readTextured(*file);
    ASSERT_TRUE(r.ok()) << r.message();
    const TexturedLevel& t = *r;

    EXPECT_EQ(t.version, l.version);
    ASSERT_EQ(t.segments, static_cast<int>(l.segments.size()));
    ASSERT_EQ(t.positions.size(), 3 * l.vertices.size());
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (std::size_t v = 0; v < l.vertices.size(); ++v) {
        // The reader divides fixed point by 65536 and flips z.
        const float want[3] = {static_cast<float>(l.vertices[v].x) / 65536.0f,
                               static_cast<float>(l.vertices[v].y) / 65536.0f,
                               -(static_cast<float>(l.vertices[v].z) / 65536.0f)};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(t.positions[3 * v + k], want[k]) << v << " " << k;
            lo[k] = std::min(lo[k], want[k]);
            hi[k] = std::max(hi[k], want[k]);
        }
    }
    double diagonal = 0;
    for (int k = 0; k < 3; ++k) diagonal += (double(hi[k]) - lo[k]) * (double(hi[k]) - lo[k]);
    // The radius is half the diagonal of the vertices' bounding box.
    EXPECT_DOUBLE_EQ(t.radius, std::sqrt(diagonal) / 2);

    for (std::size_t i = 0; i < l.segments.size(); ++i) {
        SCOPED_TRACE(i);
        const Segment& seg = l.segments[i];
        for (int c = 0; c < 8; ++c) EXPECT_EQ(t.verts[8 * i + c], seg.verts[c]);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const Side& side = seg.sides[k];
            const std::size_t at = 6 * i + k;
            // A side is textured when closed or walled; an open side without a wall reads as base
            // -1, overlay 0 and zero UVLs.
            const bool textured = side.child == -1 || side.wall != -1;
            EXPECT_EQ(t.children[at], side.child);
            // The base texture's top bit is masked off.
            EXPECT_EQ(t.base[at], textured ? side.tmap & 0x7FFF : -1);
            EXPECT_EQ(t.overlay[at], textured ? side.tmap2 : 0);
            EXPECT_EQ(t.wallType[at], side.wall == -1 ? -1 : l.walls[side.wall].type);
            for (int c = 0; c < 4; ++c) {
                const Uvl want = textured ? side.uvls[c] : Uvl{};
                // Twelve floats per side, three per corner: u and v over 2048 and light over
                // 32768.
                EXPECT_EQ(t.uvl[12 * at + 3 * c], want.u / 2048.0f);
                EXPECT_EQ(t.uvl[12 * at + 3 * c + 1], want.v / 2048.0f);
                EXPECT_EQ(t.uvl[12 * at + 3 * c + 2], want.l / 32768.0f);
            }
        }
    }

    ASSERT_EQ(t.objects.size(), s.objects.size());
    for (std::size_t i = 0; i < s.objects.size(); ++i) {
        SCOPED_TRACE(i);
        const ObjectSpec& o = s.objects[i];
        const LevelObject& x = t.objects[i];
        EXPECT_EQ(x.type, o.type);
        EXPECT_EQ(x.id, o.id);
        EXPECT_EQ(x.segment, o.segment);
        EXPECT_EQ(x.pos, (std::array<double, 3>{o.pos[0] / 65536.0, o.pos[1] / 65536.0,
                                                -o.pos[2] / 65536.0}));
        for (int m = 0; m < 9; ++m)
            EXPECT_EQ(x.orient[m], (m % 3 == 2 ? -1 : 1) * o.orient[m] / 65536.0) << m;
        EXPECT_EQ(x.size, o.size / 65536.0);
        // Only render types 2, 4, 5 and 7 carry a vclip; every other object reads -1.
        EXPECT_EQ(x.vclip, o.render == 2 || o.render == 4 || o.render == 5 || o.render == 7
                               ? o.vclip
                               : -1);
    }
}

TEST(LevelRoundTrip, EveryVersionTheWriterKnows) {
    struct Case {
        int version, gameVersion;
    };
    // Each level version with a game-data version; 22 and 25 both take the 24-byte control-1
    // block.
    const Case cases[] = {{1, 25}, {1, 22}, {2, 26}, {3, 27}, {4, 28},
                          {5, 29}, {6, 30}, {7, 31}, {8, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", game data "
                                        << c.gameVersion);
        expectReadsBack(sample(c.version, c.gameVersion));
    }
}

TEST(LevelRoundTrip, TheEditorsOneBoxLevel) {
    Sample s;
    s.level = oneBox();
    // The same player spec oneBox writes, so its one object can be checked.
    ObjectSpec player;
    player.pos = {10 * UNIT, 10 * UNIT, 10 * UNIT};
    player.size = 4 * UNIT;
    s.objects = {player};
    expectReadsBack(s);
}

}  // namespace
}  // namespace cubrik
