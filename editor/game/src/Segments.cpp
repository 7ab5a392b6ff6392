// The segments of the mine data. The layout changes with the level version: the first game
// keeps a segment's special block after its corners, the second game's shareware (version 5)
// before them, and later versions move it, with the segment's light, to a block of its own after
// the last segment.
#include "LevelFileParts.h"

namespace cubrik::level_file {
namespace {

constexpr int SIDES = 6;
constexpr int SPECIAL_BIT = 1 << 6;
constexpr int OVERLAY_BIT = 1 << 15;

bool hasSpecial(const Segment& s) {
    return s.specialBit || s.special != 0 || s.matcen != -1 || s.value != 0;
}

void writeSpecial(ByteWriter& w, const Segment& s) {
    w.u8(s.special);
    w.u8(s.matcen);
    w.i16(s.value);
}

void writeChildren(ByteWriter& w, const Segment& s) {
    for (const Side& side : s.sides)
        if (side.child != -1) w.i16(side.child);
}

void writeCorners(ByteWriter& w, const Segment& s) {
    for (int v : s.verts) w.u16(v);
}

void writeWalls(ByteWriter& w, const Segment& s) {
    int mask = 0;
    for (int i = 0; i < SIDES; ++i)
        if (s.sides[i].wall != -1) mask |= 1 << i;
    w.u8(mask);
    for (const Side& side : s.sides)
        if (side.wall != -1) w.u8(side.wall);
}

// Every side that shows a texture: closed ones, and openings with a wall. A plain opening has
// nothing to draw, so the file holds no texture for it.
void writeTextures(ByteWriter& w, const Segment& s) {
    for (const Side& side : s.sides) {
        if (side.child != -1 && side.wall == -1) continue;
        w.u16(side.tmap2 != 0 ? side.tmap | OVERLAY_BIT : side.tmap);
        if (side.tmap2 != 0) w.u16(side.tmap2);
        for (const Uvl& c : side.uvls) {
            w.i16(c.u);
            w.i16(c.v);
            w.u16(c.l);
        }
    }
}

void writeSegment(ByteWriter& w, const Segment& s, int version) {
    const bool special = version <= 5 && hasSpecial(s);
    int mask = special || s.specialBit ? SPECIAL_BIT : 0;
    for (int i = 0; i < SIDES; ++i)
        if (s.sides[i].child != -1) mask |= 1 << i;
    w.u8(mask);
    if (version == 5) {
        if (special) writeSpecial(w, s);
        writeCorners(w, s);
        writeChildren(w, s);
    } else {
        // At versions 2 to 4 the game reads no special block, whatever the mask says.
        writeChildren(w, s);
        writeCorners(w, s);
        if (version == 1 && special) writeSpecial(w, s);
    }
    if (version <= 5) w.u16(s.light >> 4);
    writeWalls(w, s);
    writeTextures(w, s);
}

}  // namespace

void writeSegments(ByteWriter& w, const Level& level) {
    for (const Segment& s : level.segments) writeSegment(w, s, level.version);
    if (level.version < 6) return;
    for (const Segment& s : level.segments) {
        w.u8(s.special);
        w.u8(s.matcen);
        w.u8(s.value);
        w.u8(s.flags);
        w.i32(s.light);
    }
}

}  // namespace cubrik::level_file
