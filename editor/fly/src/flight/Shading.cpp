/*
 * Turns texture coordinates and light into colours from a pack. Coordinates wrap onto a 64 x 64
 * picture, and an optional overlay, turned in quarter turns, is laid over the base. The resulting
 * palette index is looked up in the pack's lut, whose rows run by light level with four bytes for
 * each of 256 indices.
 */
#include "cubrik/fly/Shading.h"

#include <algorithm>
#include <cmath>

namespace cubrik {
namespace {

int wrap64(double t) { return static_cast<int>(static_cast<long long>(std::floor(t * 64)) & 63); }

}  // namespace

std::array<int, 2> overlayTexel(int x, int y, int turns) {
    // Any turn count maps to a quarter turn; with x = 0, y = 5, one turn reads overlay texel (5,
    // 63).
    switch (turns & 3) {
    case 1: return {y, 63 - x};
    case 2: return {63 - x, 63 - y};
    case 3: return {63 - y, x};
    default: return {x, y};
    }
}

std::optional<std::uint8_t> shadeIndex(const Pack& pack, int base, int overlay, int turns, double u, double v) {
    const int x = wrap64(u), y = wrap64(v);
    std::uint8_t c = pack.picture(base)[static_cast<std::size_t>(y) * 64 + x];
    if (overlay >= 0) {
        const auto [ox, oy] = overlayTexel(x, y, turns);
        const std::uint8_t o = pack.picture(overlay)[static_cast<std::size_t>(oy) * 64 + ox];
        // An overlay HOLE cuts through the base as well; an overlay index below HOLE replaces the
        // base, and one above lets the base show.
        if (o == HOLE) return std::nullopt;
        if (o < HOLE) c = o;
    }
    if (c >= HOLE) return std::nullopt;
    return c;
}

// Light 1.0 gives 32, clamped to the last row 31; negative light gives row 0.
int lightRow(double light) { return std::clamp(static_cast<int>(std::floor(light * 32)), 0, 31); }

std::array<std::uint8_t, 4> shadeColour(const Pack& pack, std::uint8_t index, double light) {
    const std::size_t at = 4 * (static_cast<std::size_t>(lightRow(light)) * 256 + index);
    return {pack.lut[at], pack.lut[at + 1], pack.lut[at + 2], pack.lut[at + 3]};
}

std::vector<std::uint8_t> fullLightPicture(const Pack& pack, int texture) {
    if (texture < 0 || texture >= pack.textures) return {};
    std::vector<std::uint8_t> out(PICTURE_BYTES * 4);
    const std::uint8_t* row = &pack.lut[static_cast<std::size_t>(LIGHT_ROWS - 1) * 256 * 4];
    const auto picture = pack.picture(texture);
    for (std::size_t i = 0; i < PICTURE_BYTES; ++i) {
        const std::uint8_t c = picture[i];
        for (int k = 0; k < 3; ++k) out[4 * i + k] = row[4 * c + k];
        // Uses the brightest light row, with SEE_THROUGH texels made fully transparent.
        out[4 * i + 3] = c == SEE_THROUGH ? 0 : 255;
    }
    return out;
}

}  // namespace cubrik
