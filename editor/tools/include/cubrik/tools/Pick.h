#pragma once
// Picking a box by the pointer's ray, with each room taken as its box (a solid's turned): what
// the tools need when no drawn mesh is at hand, as in tests and benchmarks. Shaped boxes are
// taken as their boxes.
#include <optional>

#include "cubrik/builder/Blockout.h"
#include "cubrik/tools/Placement.h"
#include "cubrik/tools/Ray.h"

namespace cubrik::tools {

// The box the ray meets first from outside (front faces only), except that when that is a room
// (not a solid), the next box met at a point inside the room (shrunk by 0.01) wins instead, so
// that boxes in rooms are picked through the room's walls. Nothing when it meets none.
std::optional<BoxHit> pickBox(const Blockout& b, const Ray& ray);

// The ray's entry into one room's box from outside (turned for a turned solid), as a hit with
// the entry face's normal in the box's own frame; nothing when it starts inside or misses.
std::optional<BoxHit> hitBox(const Room& r, std::size_t index, const Ray& ray);

// The face named by the largest part of a normal in level axes.
FaceId faceFromNormal(V3 normal);

// The face of the selected box under the ray (not for a turned solid; a shaped box is taken as
// its box): hits from both sides, nearest first, except that for a room (not a solid) a hit
// from outside on its top or bottom is skipped, as those faces are not drawn from outside.
std::optional<FaceId> pickFace(const Room& r, const Ray& ray);

}  // namespace cubrik::tools
