#include "cubrik/fly/Shading.h"

#include <gtest/gtest.h>

#include "TestPack.h"

namespace cubrik {
namespace {

using namespace test;

TEST(Shading, OverlayQuarterTurnsReadTheOverlayTurned) {
    // One quarter turn: the overlay's texel at column 10, row 0 shows at column 63, row 10.
    EXPECT_EQ(overlayTexel(63, 10, 1), (std::array<int, 2>{10, 0}));
    EXPECT_EQ(overlayTexel(5, 7, 0), (std::array<int, 2>{5, 7}));
    EXPECT_EQ(overlayTexel(5, 7, 2), (std::array<int, 2>{58, 56}));
    EXPECT_EQ(overlayTexel(5, 7, 3), (std::array<int, 2>{56, 5}));
}

TEST(Shading, HolesSeeThroughAndLightRows) {
    PackPlan s;
    s.textures = 3;
    // Texture 0 is index 9 with a see-through column 0; texture 1 an overlay: hole at column 1,
    // see-through at column 2, index 40 at column 10 of row 0, else see-through.
    s.pixel = [](int e, int x, int y) -> std::uint8_t {
        if (e == 0) return x == 0 ? 255 : 9;
        if (e == 1) return x == 1 ? 254 : (x == 10 && y == 0) ? 40 : 255;
        return 7;
    };
    const Pack p = *parsePack(makeTestPack(s));
    auto at = [](int x, int y) { return std::array<double, 2>{(x + 0.5) / 64, (y + 0.5) / 64}; };
    auto shade = [&](int overlay, int turns, std::array<double, 2> uv) { return shadeIndex(p, 0, overlay, turns, uv[0], uv[1]); };
    EXPECT_EQ(shade(-1, 0, at(5, 5)), 9);
    EXPECT_EQ(shade(-1, 0, at(0, 5)), std::nullopt);  // the base's own see-through
    EXPECT_EQ(shade(1, 0, at(1, 5)), std::nullopt);   // a hole through both
    EXPECT_EQ(shade(1, 0, at(2, 5)), 9);              // the overlay's see-through leaves the base
    EXPECT_EQ(shade(1, 0, at(10, 0)), 40);
    EXPECT_EQ(shade(1, 1, at(63, 10)), 40);
    // Texture positions repeat every tile, negative ones too.
    EXPECT_EQ(shade(1, 0, {10.5 / 64 + 3, 0.5 / 64 - 2}), 40);
    EXPECT_EQ(lightRow(1), 31);
    EXPECT_EQ(lightRow(0.5), 16);
    EXPECT_EQ(lightRow(0.99), 31);
    EXPECT_EQ(lightRow(-0.2), 0);
    EXPECT_EQ(lightRow(3), 31);
    const auto c = shadeColour(p, 9, 0.5);
    const auto expected = testColour(testLight(16, 9));
    EXPECT_EQ(c, (std::array<std::uint8_t, 4>{expected[0], expected[1], expected[2], 255}));
}

TEST(Shading, FullLightPicturesForViewsWithoutThePaletteShader) {
    PackPlan s;
    s.textures = 2;
    s.sprites = 1;
    s.pixel = [](int e, int x, int y) -> std::uint8_t { return x == 3 && y == 2 ? 255 : std::uint8_t(e + 20); };
    const Pack p = *parsePack(makeTestPack(s));
    const auto rgba = fullLightPicture(p, 1);
    ASSERT_EQ(rgba.size(), 64u * 64 * 4);
    const auto c = testColour(testLight(31, 21));
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<std::uint8_t>{c[0], c[1], c[2], 255}));
    EXPECT_EQ(rgba[4 * (2 * 64 + 3) + 3], 0);  // see-through
    EXPECT_TRUE(fullLightPicture(p, 2).empty());   // a sprite, not a texture
    EXPECT_TRUE(fullLightPicture(p, -1).empty());
}

}  // namespace
}  // namespace cubrik
