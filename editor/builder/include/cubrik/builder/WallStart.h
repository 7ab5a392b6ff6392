#pragma once
// Where the lines from a turned solid out to its cage start when the solid runs through the
// cage's walls: from a point on the wall inside the solid, so that the segments by the wall lie
// flat along it.
#include <array>
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// A face of the cage that the solid runs through.
struct Wall {
    int axis = 0;
    int dir = -1;  // -1 the low face, +1 the high face
    double at = 0;
    // The solid lies on the face rather than running through it (it reaches it to within
    // 1e-6): what is past it is rock all the same, and the start lies on the solid's face.
    bool touches = false;
    friend bool operator==(const Wall&, const Wall&) = default;
};

struct WallStart {
    // In the order x low, x high, y low, y high, z low, z high.
    std::vector<Wall> walls;
    // Where the lines out start: the middle, with every wall's coordinate put on its wall.
    V3 o;
    // Where the box's edges cross the walls, short of any other wall.
    std::vector<V3> outline;
    // Through both walls of one axis: the start line's axis and its ends, low wall first.
    int lineAxis = -1;
    std::optional<std::array<V3, 2>> ends;
    // Through both walls on more than one axis: no start will do.
    bool stuck = false;

    // Where the line out through p starts: o, or the point of the start line level with p.
    V3 startAt(V3 p) const;
};

WallStart wallStart(const Span& cage, const Room& r);

}  // namespace cubrik
