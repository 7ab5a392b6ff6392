// Each segment's six sides: an opening onto the segment beyond, a wall where a grate, an
// illusion or a door goes, or a closed side textured by the solid it lies against or by its own box.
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

const DoorLook& doorLook(const BoxWall& w, const GameValues& values) {
    if (w.kind == SideKind::Exit) return values.exit;
    switch (doorKeyOf(*w.room)) {
        case DoorKey::Blue: return values.blueDoor;
        case DoorKey::Red: return values.redDoor;
        case DoorKey::Gold: return values.goldDoor;
        default: return values.door;
    }
}

// A door is a pair of records, one from each segment. The exit's is locked until the reactor
// opens it, and the record on the side a ship leaves the mine by holds the exit trigger.
Wall wallRecord(int segment, int side, const BoxWall& wall, const Room& own,
                const GameValues& values) {
    Wall w;
    w.segment = segment;
    w.side = side;
    if (wall.kind != SideKind::Door && wall.kind != SideKind::Exit) {
        w.type = static_cast<std::uint8_t>(wall.kind == SideKind::Grate ? WALL_CLOSED : WALL_ILLUSION);
        return w;
    }
    w.type = WALL_DOOR;
    w.clip = doorLook(wall, values).clip;
    if (wall.kind == SideKind::Exit) {
        w.flags = DOOR_LOCKED;
        w.keys = KEY_NONE;
        if (&own != wall.room.get()) w.trigger = EXIT_TRIGGER;
    } else {
        w.flags = DOOR_AUTO;
        w.keys = doorKeys(doorKeyOf(*wall.room));
    }
    return w;
}

}  // namespace

int beyond(const FaceMap& faces, int segment, int side) {
    for (const SideRef& r : faces.sidesAt(segment, side))
        if (r.segment != segment) return r.segment;
    return -1;
}

std::uint8_t doorKeys(DoorKey key) {
    switch (key) {
        case DoorKey::Blue: return 2;
        case DoorKey::Red: return 4;
        case DoorKey::Gold: return 8;
        default: return KEY_NONE;
    }
}

Status layOutSides(const BlockoutRef& b, const Segments& segs, std::uint16_t light,
                   const GameValues& values, Level& level) {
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
                level.walls.push_back(wallRecord(i, side, *wall, *s.room, values));
                d.tmap = static_cast<std::uint16_t>(wallTexture(*wall, side));
                if (doored(*wall->room)) d.tmap2 = doorLook(*wall, values).texture;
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
