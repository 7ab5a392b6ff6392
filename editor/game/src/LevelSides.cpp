// Each segment's six sides: an opening onto the segment beyond, a wall where a grate or an
// illusion goes, or a closed side textured by the solid it lies against or by its own box.
#include "BuildLevelParts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cubrik/builder/Against.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/SideTexture.h"
#include "cubrik/builder/TextureCoords.h"
#include "cubrik/builder/WallBetween.h"

namespace cubrik {
namespace {

constexpr double UV_PER_TILE = 2048;
constexpr double UV_LEAST = std::numeric_limits<std::int16_t>::min();
constexpr double UV_MOST = std::numeric_limits<std::int16_t>::max();

// One coordinate of a side's four corners, shifted by whole tiles into what the file's 16-bit
// numbers hold when it isn't there already (the texture looks the same); nothing when the side
// spans more than they can hold.
std::optional<std::array<std::int16_t, 4>> inRange(const std::array<double, 4>& at) {
    const double least = *std::min_element(at.begin(), at.end());
    const double most = *std::max_element(at.begin(), at.end());
    double shift = 0;
    if (least < UV_LEAST || most > UV_MOST) {
        shift = std::ceil((most - UV_MOST) / UV_PER_TILE) * UV_PER_TILE;
        if (least - shift < UV_LEAST) return std::nullopt;
    }
    std::array<std::int16_t, 4> out;
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::int16_t>(at[c] - shift);
    return out;
}

std::optional<std::array<Uvl, 4>> cornersOf(const SegmentBox& s, int side, std::uint16_t light) {
    const SideUvs uv = sideUV(s, side);
    std::array<double, 4> u, v;
    for (int c = 0; c < 4; ++c) {
        u[c] = roundHalfUp(uv[c][0] * UV_PER_TILE);
        v[c] = roundHalfUp(uv[c][1] * UV_PER_TILE);
    }
    const auto us = inRange(u), vs = inRange(v);
    if (!us || !vs) return std::nullopt;
    std::array<Uvl, 4> out;
    for (int c = 0; c < 4; ++c) out[c] = {(*us)[c], (*vs)[c], light};
    return out;
}

int wallTexture(const BoxWall& w, int side) {
    return w.kind == SideKind::Grate ? grateOf(*w.room) : textureFor(w.room->theme, side);
}

Wall wallRecord(int segment, int side, SideKind kind) {
    Wall w;
    w.segment = segment;
    w.side = side;
    w.type = static_cast<std::uint8_t>(kind == SideKind::Grate ? WALL_CLOSED : WALL_ILLUSION);
    return w;
}

// The first other segment that has this side's face; -1 when none.
int beyond(const FaceMap& faces, int segment, int side) {
    for (const SideRef& r : faces.sidesAt(segment, side))
        if (r.segment != segment) return r.segment;
    return -1;
}

}  // namespace

Status layOutSides(const BlockoutRef& b, const Segments& segs, std::uint16_t light, Level& level) {
    const FaceMap faces = faceMap(segs);
    for (std::size_t n = 0; n < segs.size(); ++n) {
        const int i = static_cast<int>(n);
        const SegmentBox& s = segs[n];
        Segment& out = level.segments[n];
        out.light = 2 * light;
        for (int side = 0; side < 6; ++side) {
            Side& d = out.sides[side];
            const int j = beyond(faces, i, side);
            if (j >= 0) {
                d.child = j;
                const std::optional<BoxWall> wall = wallBetween(s, segs[j], side);
                if (!wall) continue;
                d.wall = static_cast<int>(level.walls.size());
                level.walls.push_back(wallRecord(i, side, wall->kind));
                d.tmap = static_cast<std::uint16_t>(wallTexture(*wall, side));
            } else {
                const RoomRef solid = against(b, s, side);
                d.tmap = static_cast<std::uint16_t>(
                    sideTexture(solid ? solid->theme : s.room->theme, s, side));
            }
            const auto uvls = cornersOf(s, side, light);
            if (!uvls) return untexturedError(*texturedBox(s));
            d.uvls = *uvls;
        }
    }
    return success();
}

bool sideTextureFits(const SegmentBox& s, int side) { return cornersOf(s, side, 0).has_value(); }

const RoomRef& texturedBox(const SegmentBox& s) { return s.around ? s.around : s.room; }

}  // namespace cubrik
