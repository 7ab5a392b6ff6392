#pragma once
// Keeping the fly-through's camera inside the level: which segment a point is in, and moving a
// point so that it stays about 3 units from closed sides and grates and slides along them.
#include <array>
#include <vector>

#include "cubrik/builder/V3.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik {

inline constexpr double CAMERA_REACH = 3;     // how near a wall the camera may come
inline constexpr double STEP_LENGTH = 2;      // a move is cut into steps no longer than this
inline constexpr int SLIDE_TRIES = 6;
inline constexpr double INSIDE_SLACK = 0.5;   // a point this far behind a side still counts as in
inline constexpr double LOST_SLACK = 1;       // further behind, the segment is searched anew
inline constexpr int FOLLOW_HOPS = 4;

struct CollisionSide {
    bool valid = false;  // false when a corner is missing: neither a plane nor a wall
    bool passable = false;
    int child = -1;
    V3 normal;  // unit, into the segment
    V3 point;   // the mean of the corners
    std::array<std::array<V3, 3>, 2> triangles;
    std::array<V3, 2> triangleNormals;  // unit, agreeing with `normal`
};

struct CollisionTables {
    int segments = 0;
    std::vector<CollisionSide> sides;  // 6 a segment

    const CollisionSide& side(int segment, int s) const { return sides[6 * static_cast<std::size_t>(segment) + s]; }
};

CollisionTables makeCollisionTables(const TexturedLevel& l);

// Whether p is no more than INSIDE_SLACK behind any of the segment's side planes.
bool inSegment(const CollisionTables& t, int segment, V3 p);
// The segment p is in: the hint when it holds p, else the first from 0 up, else -1. A hint out of
// range is no hint.
int findSegment(const CollisionTables& t, V3 p, int hint);
// The segment, those beyond its passable sides and those beyond theirs, each once.
std::vector<int> nearbySegments(const CollisionTables& t, int segment);

struct Placed {
    V3 pos;
    int segment = -1;
};

// Moves from `at` by `move` in steps, each sliding along the walls near it, and follows the
// segments passed. Outside every segment the move is free.
Placed moveWithCollision(const CollisionTables& t, Placed at, V3 move);

// The point of triangle abc nearest p.
V3 nearestOnTriangle(V3 p, V3 a, V3 b, V3 c);

}  // namespace cubrik
