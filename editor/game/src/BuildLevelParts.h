#pragma once
// The steps of building a level, each on its own.
#include <cstdint>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/Result.h"
#include "cubrik/game/Level.h"
#include "cubrik/game/LevelFileError.h"

namespace cubrik {

// Why a level file can't hold a level; the problem list says the same.
LevelFileError emptyLevelError();
LevelFileError tooManyError(std::size_t count, const char* what, int max);
LevelFileError outOfReachError(const Room& r);
LevelFileError untexturedError(const Room& r);

// Whether a corner lies within the file's reach on every axis (a NaN doesn't).
bool withinReach(V3 p);

// Whether a side's texture coordinates fit the file's 16-bit numbers, and the box that is
// named when they don't.
bool sideTextureFits(const SegmentBox& s, int side);
const RoomRef& texturedBox(const SegmentBox& s);

// Each segment's six sides (openings, walls and closed sides, with their textures and corner
// light) and the wall records, into the level's segments and walls.
// Fails, naming the box, when a side's texture coordinates span more than the file holds.
Status layOutSides(const BlockoutRef& b, const Segments& segs, std::uint16_t light, Level& level);

// Up to eight player starts, for the first boxes that own segments.
std::vector<Object> placeStarts(const Blockout& b, const Segments& segs);

}  // namespace cubrik
