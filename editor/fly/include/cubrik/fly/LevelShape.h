#pragma once
// Reading corners and sides of a textured level as points, checked against the level's own
// counts: the file is outside input, and a side may name a corner that isn't there.
#include <array>
#include <optional>

#include "cubrik/builder/V3.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik {


inline int vertexCount(const TexturedLevel& l) { return static_cast<int>(l.positions.size() / 3); }
inline int sideIndex(int segment, int side) { return segment * 6 + side; }

// The corner's point, or nothing when the number names no vertex.
std::optional<V3> vertexAt(const TexturedLevel& l, std::int32_t vertex);
// A side's four corners in side order, or nothing when one of them is missing.
std::optional<std::array<V3, 4>> sideCorners(const TexturedLevel& l, int segment, int side);
// The mean of a segment's corners that exist (the origin when none does).
V3 segmentMiddle(const TexturedLevel& l, int segment);
// The segment beyond a side, or -1 when there is none inside the level.
int neighbour(const TexturedLevel& l, int segment, int side);
// Whether the camera may pass the side: a neighbour inside the level, and no closed wall or
// door (a door is closed until flown at, see FlyState).
bool passable(const TexturedLevel& l, int segment, int side);

}  // namespace cubrik
