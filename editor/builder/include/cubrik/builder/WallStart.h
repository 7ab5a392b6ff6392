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
    // Asked for along the footprint of a box on one wall (lineAxis -1): the ends of the
    // footprint's long middle line, which each point starts from the nearest point of.
    int lineAxis = -1;
    std::optional<std::array<V3, 2>> ends;
    // Through both walls on more than one axis: no start will do.
    bool stuck = false;

    // How far into the cage a shape's cross-section is taken on each wall (0 for none): the
    // solid is built as if it stood on that cross-section, carried straight down to the wall,
    // so that a solid that only touches a wall, or barely runs through it, has a footing there.
    // A wall a shape touches is always taken a little way in, where its cross-section is sure.
    std::array<double, 6> lift{};

    // Where the line out through p starts: o, or the point of the start line level with p.
    V3 startAt(V3 p) const;
    // p on the given walls (indices into walls), moved in off each by its lift.
    V3 lifted(V3 p, const std::vector<int>& on) const;
};

// How far in, as a share of the solid's reach across a wall, the cross-section of a shape on a
// wall it touches is taken when no lift is asked for.
inline constexpr double TOUCH_LIFT = 1e-4;

// Within this of a face of its cage, a shape on a footing reaches out to it.
inline constexpr double NEAR_WALL = 4;

// The wall start; with `lift`, a shape's cross-section on every wall is taken that share of its
// reach (its half size across the wall) into the cage, and the faces of the cage it comes
// within NEAR_WALL of are walls too, which it reaches on its footing. With throughMiddle, a
// shape's start on a single wall is the point deepest in the solid square to the wall through
// its middle, rather than just off the wall. With alongFootprint, a box on a single wall by a
// face, longer one way than the other across it, starts from its footprint's long middle line
// rather than from one point: from a point, the lines out to the cage meet the long sides
// bunched and the short ones hardly at all.
WallStart wallStart(const Span& cage, const Room& r, double lift = 0, bool throughMiddle = false,
                    bool alongFootprint = false);

}  // namespace cubrik
