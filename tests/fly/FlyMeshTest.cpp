#include "cubrik/fly/FlyMesh.h"

#include <gtest/gtest.h>

#include "Corridor.h"
#include "TestPack.h"
#include "cubrik/fly/LevelShape.h"

namespace cubrik {
namespace {

using namespace test;

Pack pack(int textures, int sprites, std::vector<std::pair<std::uint8_t, std::uint8_t>> sizes = {},
          std::vector<std::pair<std::int16_t, std::int16_t>> slide = {}) {
    PackPlan s;
    s.textures = textures;
    s.sprites = sprites;
    s.spriteSize = std::move(sizes);
    s.slide = std::move(slide);
    return *parsePack(makeTestPack(s));
}

V3 at(const FlyMesh& m, int vertex) {
    const float* f = &m.level[static_cast<std::size_t>(vertex) * LEVEL_VERTEX_FLOATS];
    return {f[0], f[1], f[2]};
}
float attr(const FlyMesh& m, int vertex, int k) { return m.level[static_cast<std::size_t>(vertex) * LEVEL_VERTEX_FLOATS + k]; }

TEST(FlyMesh, EveryTriangleOfABoxFacesItsMiddle) {
    const TexturedLevel l = corridor(1);
    const Pack p = pack(4, 0);
    const FlyMesh m = buildFlyMesh(l, &p);
    ASSERT_EQ(m.levelVertices(), 36);
    EXPECT_FALSE(m.animated);
    const V3 middle{10, 10, -10};
    for (int t = 0; t < 12; ++t) {
        const V3 a = at(m, 3 * t), b = at(m, 3 * t + 1), c = at(m, 3 * t + 2);
        EXPECT_GT(dot(cross(b - a, c - a), middle - a), 0) << "triangle " << t;
    }
    // uv and light come with each corner; the texture info with each side.
    EXPECT_FLOAT_EQ(attr(m, 0, 5), 0.8f);
    EXPECT_FLOAT_EQ(attr(m, 0, 6), 1);   // base layer
    EXPECT_FLOAT_EQ(attr(m, 0, 7), -1);  // no overlay
}

TEST(FlyMesh, WhichSidesAreDrawnAndWithWhat) {
    TexturedLevel l = corridor(2);
    const Pack p = pack(6, 0, {}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {512, -256}, {0, 0}});
    // Segment 0: side 1 an open wall, side 3 an illusion, side 4 a texture past the pack and an
    // overlay turned twice, side 5 an overlay past the pack. Segment 1: a corner left out.
    l.wallType[1] = WALL_OPEN;
    l.wallType[3] = 3;
    l.base[4] = 4000;
    l.overlay[4] = static_cast<std::uint16_t>(2 << 14 | 3);
    l.overlay[5] = 4000;
    l.verts[8 + 0] = 65535;

    EXPECT_FALSE(sideDrawn(l, 0, 1));
    EXPECT_TRUE(sideDrawn(l, 0, 3));
    EXPECT_FALSE(sideDrawn(l, 0, 2));  // the opening
    // Corner 0 belongs to sides 1, 2 and 5 of segment 1; its sides 0 (an opening), 3 and 4 remain.
    for (int s : {1, 2, 5}) EXPECT_FALSE(sideDrawn(l, 1, s));
    EXPECT_TRUE(sideDrawn(l, 1, 3));

    const FlyMesh m = buildFlyMesh(l, &p);
    EXPECT_EQ(m.levelVertices(), (4 + 2) * 6);
    EXPECT_FALSE(m.animated);  // texture 4 slides, but no side draws it
    bool sawSide4 = false;
    for (int v = 0; v < m.levelVertices(); v += 6) {
        const V3 a = at(m, v);
        if (a.z == -20 && a.x <= 20 && attr(m, v, 6) == 0) {  // side 4: back, texture 4000 -> 0
            sawSide4 = true;
            EXPECT_EQ(attr(m, v, 7), 3);
            EXPECT_EQ(attr(m, v, 8), 2);
        }
        // Overlay 4000 is past the pack: none.
        EXPECT_TRUE(attr(m, v, 7) == -1 || attr(m, v, 7) == 3);
    }
    EXPECT_TRUE(sawSide4);

    l.base[0] = 4;  // segment 0's left side now slides
    const FlyMesh sliding = buildFlyMesh(l, &p);
    EXPECT_TRUE(sliding.animated);
    bool sawSlide = false;
    for (int v = 0; v < sliding.levelVertices(); ++v)
        if (attr(sliding, v, 6) == 4) {
            sawSlide = true;
            EXPECT_FLOAT_EQ(attr(sliding, v, 9), 2.0f);
            EXPECT_FLOAT_EQ(attr(sliding, v, 10), -1.0f);
        }
    EXPECT_TRUE(sawSlide);
}

TEST(FlyMesh, SidesThatDrawEveryPointComeFirst) {
    PackPlan s;
    s.textures = 4;
    // Texture 2 has a see-through texel, texture 3 a hole.
    s.pixel = [](int e, int x, int y) -> std::uint8_t {
        if (x == 5 && y == 6) return e == 2 ? 255 : e == 3 ? 254 : 9;
        return 9;
    };
    const Pack p = *parsePack(makeTestPack(s));
    EXPECT_EQ(p.marks, (std::vector<std::uint8_t>{0, 0, SEE_THROUGH_MARK, HOLE_MARK}));
    TexturedLevel l = corridor(1);
    l.overlay[1] = 1;  // solid with an overlay
    l.base[2] = 2;     // see-through: points left out
    l.overlay[3] = 3;  // an overlay with a hole
    l.overlay[4] = 2;  // an overlay whose see-through shows the base: solid
    const FlyMesh m = buildFlyMesh(l, &p);
    EXPECT_EQ(m.plainVertices, 2 * 6);
    EXPECT_EQ(m.solidVertices, 4 * 6);
    EXPECT_EQ(m.levelVertices(), 6 * 6);
    for (int v = 0; v < m.levelVertices(); ++v) {
        const bool overlay = attr(m, v, 7) >= 0;
        EXPECT_EQ(overlay, v >= m.plainVertices && !(v >= m.solidVertices && attr(m, v, 6) == 2)) << v;
    }
}

TEST(FlyMesh, CutAlongZeroTwoUnlessThatCutIsBad) {
    const V3 inward{0, 0, -1};  // the segment lies towards -z
    // A flat square: the 0-2 cut.
    std::array<V3, 4> flat = {{{0, 0, 0}, {0, 20, 0}, {20, 20, 0}, {20, 0, 0}}};
    auto cut = cutSide(flat, inward);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_TRUE((cut[0][0] == 0 || cut[0][1] == 0 || cut[0][2] == 0) && (cut[1][0] == 0 || cut[1][1] == 0 || cut[1][2] == 0));
    // Corner 3 pushed into the segment lies in front of triangle 0-1-2: the 1-3 cut is taken.
    std::array<V3, 4> bent = flat;
    bent[3].z = -5;
    cut = cutSide(bent, inward);
    ASSERT_EQ(cut.size(), 2u);
    for (const auto& t : cut) {
        EXPECT_TRUE(t[0] == 1 || t[1] == 1 || t[2] == 1);
        EXPECT_TRUE(t[0] == 3 || t[1] == 3 || t[2] == 3);
    }
    // Each triangle faces into the segment either way.
    for (const auto& sides : {flat, bent})
        for (const auto& t : cutSide(sides, inward))
            EXPECT_GT(dot(cross(sides[t[1]] - sides[t[0]], sides[t[2]] - sides[t[0]]), inward), 0);
    // Two corners in one place leave one triangle.
    std::array<V3, 4> folded = flat;
    folded[1] = folded[0];
    EXPECT_EQ(cutSide(folded, inward).size(), 1u);
}

TEST(FlyMesh, SpritesForPowerupsAndHostages) {
    TexturedLevel l = corridor(2, 0.2f);
    const Pack p = pack(3, 3, {{32, 16}, {0, 10}, {64, 64}});
    auto object = [](int type, int vclip, int segment) {
        LevelObject o;
        o.type = type;
        o.vclip = vclip;
        o.segment = segment;
        o.pos = {5, 6, -7};
        o.size = 3;
        return o;
    };
    l.objects = {object(OBJ_POWERUP, 0, 0), object(OBJ_HOSTAGE, 2, 77), object(OBJ_POWERUP, 1, 0),
                 object(OBJ_POWERUP, 3, 0), object(OBJ_PLAYER, 0, 0), object(OBJ_POWERUP, -1, 0)};
    const FlyMesh m = buildFlyMesh(l, &p);
    ASSERT_EQ(m.spriteVertices(), 12);
    const float* first = m.sprites.data();
    EXPECT_FLOAT_EQ(first[5], 3);       // half width: the size
    EXPECT_FLOAT_EQ(first[6], 1.5f);    // half height: size x 16 / 32
    EXPECT_FLOAT_EQ(first[7], 0.5f);    // extent across
    EXPECT_FLOAT_EQ(first[8], 0.25f);   // extent down
    EXPECT_FLOAT_EQ(first[9], 3);       // layer T + 0
    EXPECT_FLOAT_EQ(first[10], 0.35f);  // sides at 0.2, kept up to 0.35
    const float* hostage = m.sprites.data() + 6 * SPRITE_VERTEX_FLOATS;
    EXPECT_FLOAT_EQ(hostage[9], 5);
    EXPECT_FLOAT_EQ(hostage[10], 0.7f);  // its segment is out of range
    EXPECT_EQ(buildFlyMesh(l, nullptr).spriteVertices(), 0);
}

TEST(FlyMesh, SpriteLight) {
    EXPECT_NEAR(spriteLight(corridor(1, 0.6f), 0), 0.6, 1e-6);
    EXPECT_NEAR(spriteLight(corridor(1, 1.5f), 0), 1.0, 1e-6);
    EXPECT_NEAR(spriteLight(corridor(1, 0.2f), 0), 0.35, 1e-6);
    EXPECT_NEAR(spriteLight(corridor(1), -1), 0.7, 1e-6);
    TexturedLevel bare = corridor(1);
    for (auto& b : bare.base) b = -1;
    EXPECT_NEAR(spriteLight(bare, 0), 0.7, 1e-6);
}

}  // namespace
}  // namespace cubrik

namespace cubrik {
namespace {

using namespace test;

std::vector<V3> corners(const std::vector<float>& v, int floats) {
    std::vector<V3> out;
    for (std::size_t i = 0; i + 2 < v.size(); i += static_cast<std::size_t>(floats)) out.push_back({v[i], v[i + 1], v[i + 2]});
    return out;
}

TEST(FlyMesh, DoorsAreDrawnApartAndSlideUpAsTheyOpen) {
    TexturedLevel l = corridor(2);
    for (int side : {2, 6}) {
        l.wallType[side] = WALL_DOOR;
        l.base[side] = 1;
        l.overlay[side] = 2;
    }
    const Pack p = pack(4, 0);
    const FlyMesh m = buildFlyMesh(l, &p);
    EXPECT_EQ(m.levelVertices(), 2 * 5 * 6);  // every side but the doors'
    ASSERT_EQ(m.doorVertices(), 2 * 6);       // both faces, closed
    for (int v = 0; v < m.doorVertices(); ++v) {
        const float* f = &m.doors[static_cast<std::size_t>(v) * LEVEL_VERTEX_FLOATS];
        EXPECT_FLOAT_EQ(f[0], 20);
        EXPECT_FLOAT_EQ(f[6], 1);  // base
        EXPECT_FLOAT_EQ(f[7], 2);  // overlay
    }

    // Half open: the bottom edge has risen to y = 10, and shows the texture's bottom edge
    // (v = 1); the top edge shows what lay half way down.
    const std::vector<float> half = doorVertices(l, &p, [](int) { return 0.5; });
    ASSERT_EQ(half.size(), m.doors.size());
    for (std::size_t i = 0; i < half.size(); i += LEVEL_VERTEX_FLOATS) {
        const float y = half[i + 1], v = half[i + 4];
        EXPECT_TRUE(y == 10 || y == 20) << y;
        EXPECT_FLOAT_EQ(v, y == 10 ? 1.0f : 0.5f);
    }
    // Open: gone; only the side asked about.
    EXPECT_TRUE(doorVertices(l, &p, [](int) { return 1.0; }).empty());
    EXPECT_EQ(doorVertices(l, &p, [](int side) { return side == 2 ? 1.0 : 0.0; }).size(), half.size() / 2);
    // Without doors nothing is drawn apart.
    EXPECT_TRUE(buildFlyMesh(corridor(2), &p).doors.empty());
}

TEST(FlyMesh, TheReactorAndRobotsStandInAsShapesOfTheirSize) {
    TexturedLevel l = corridor(1);
    LevelObject reactor, robot, powerup;
    reactor.type = OBJ_REACTOR;
    reactor.pos = {10, 10, -10};
    reactor.size = 5;
    robot.type = OBJ_ROBOT;
    robot.pos = {4, 4, -4};  // written without a size
    powerup.type = OBJ_POWERUP;
    l.objects = {reactor, robot, powerup};
    const std::vector<float> both = standInVertices(l, false);
    ASSERT_EQ(both.size(), static_cast<std::size_t>((36 + 24) * SHAPE_VERTEX_FLOATS));
    const std::vector<V3> box = corners(both, SHAPE_VERTEX_FLOATS);
    double far = 0;
    for (int i = 0; i < 36; ++i) far = std::max(far, std::abs(box[i].x - 10));
    EXPECT_NEAR(far, 3.5, 1e-6);  // within the reactor's radius
    double reach = 0;
    for (int i = 36; i < 60; ++i) reach = std::max(reach, length(box[i] - V3{4, 4, -4}));
    EXPECT_NEAR(reach, ROBOT_STAND_IN_SIZE, 1e-6);
    // Every face looks away from the shape's middle, so that culling keeps the outside.
    for (int t = 0; t < 20; ++t) {
        const V3 a = box[3 * t], b = box[3 * t + 1], c = box[3 * t + 2];
        const V3 middle = t < 12 ? V3{10, 10, -10} : V3{4, 4, -4};
        EXPECT_GT(dot(cross(b - a, c - a), (a + b + c) / 3 - middle), 0) << t;
    }
    // Coloured, not black.
    EXPECT_GT(both[3] + both[4] + both[5], 0.3f);
    EXPECT_EQ(standInVertices(l, true).size(), static_cast<std::size_t>(24 * SHAPE_VERTEX_FLOATS));
}

}  // namespace
}  // namespace cubrik
