#pragma once
// The drawing rules of a textured side, as plain code: what the fly-through's shader does for one
// point, so that tests can check drawn pixels against it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "cubrik/fly/Pack.h"

namespace cubrik {

// Sliding textures repeat after this many seconds: every slide is a whole number of 1/256 tiles
// a second, so the clock can wrap here without a jump.
inline constexpr double SLIDE_PERIOD = 256;

// The column and row of an overlay read for the point at (x, y) with `turns` quarter turns
// clockwise.
std::array<int, 2> overlayTexel(int x, int y, int turns);

// The palette index drawn at texture position (u, v) in tiles, or nothing for a hole or a
// see-through texel. `overlay` is -1 for none.
std::optional<std::uint8_t> shadeIndex(const Pack& pack, int base, int overlay, int turns, double u, double v);

// The light row of a light from 0 to 1: floor(light x 32), kept within 0 to 31.
int lightRow(double light);

// The colour (RGBA) of a palette index at a light.
std::array<std::uint8_t, 4> shadeColour(const Pack& pack, std::uint8_t index, double light);

// A texture as a 64 x 64 colour picture at full light (row 0 the top, 4 bytes a texel), index 255
// transparent: for views that draw textures without the palette shader. Empty when the pack has
// no such texture.
std::vector<std::uint8_t> fullLightPicture(const Pack& pack, int texture);

}  // namespace cubrik
