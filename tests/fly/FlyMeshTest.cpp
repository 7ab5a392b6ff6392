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
