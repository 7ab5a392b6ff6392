#pragma once
// The steps of building a level, each on its own.
#include <cstdint>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/Result.h"
#include "cubrik/game/Level.h"
#include "cubrik/game/LevelFileError.h"

namespace cubrik {

// Numbers the corners in the order first met and gives the segments their corner numbers;
// fails, naming the box, at the first corner out of the file's reach.
Status numberCorners(const Segments& segs, Level& level);

// The first other segment that has this side's face; -1 when none.
int beyond(const FaceMap& faces, int segment, int side);

// Each segment's six sides (openings, walls and closed sides, with their textures and corner
// light) and the wall records, into the level's segments and walls.
// Fails, naming the box, when a side's texture coordinates span more than the file holds.
Status layOutSides(const BlockoutRef& b, const Segments& segs, std::uint16_t light, Level& level);

// Up to eight player starts, for the first boxes that own segments.
std::vector<Object> placeStarts(const Blockout& b, const Segments& segs);

}  // namespace cubrik
