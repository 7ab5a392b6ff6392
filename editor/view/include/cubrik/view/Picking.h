#pragma once
// Picking boxes and faces under the pointer by a ray against the boxes' meshes.
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/view/Geometry.h"
#include "cubrik/view/RoomRecord.h"

namespace cubrik::view {

inline constexpr double STEEP_FACE = 0.5;  // cos 60°: a face this near level is a floor or ceiling
inline constexpr double INSIDE_INSET = 0.01;

struct BoxHit {
    RoomRecordRef record;
    double t = 0;
};

// The box whose mesh the ray meets first, front faces only; but when that is a room, a later
// hit on another box at a point inside that room wins, so that boxes inside rooms are picked
// through the room's walls.
std::optional<BoxHit> pickBox(const std::vector<RoomRecordRef>& records, const Ray& ray);

// The face of a box under the ray, tested from both sides, nearest first; a room's face near
// level hit from outside is passed over (it is not drawn). Named by the largest component of
// the hit triangle's normal in level axes. Nothing for a turned solid.
std::optional<FaceId> pickFace(const RoomRecord& rec, const Ray& ray);

// The nearest hit of the ray on these triangles (three corners each), either side.
std::optional<double> nearestHit(const std::vector<V3>& corners, const Ray& ray);
// The nearest hit on the meshes of the boxes chosen: solids or rooms; either side.
std::optional<double> nearestBoxHit(const std::vector<RoomRecordRef>& records, const Ray& ray,
                                    bool solids);

// The face of a box named by an outward normal in view axes.
FaceId faceOfNormal(V3 viewNormal);

}  // namespace cubrik::view
