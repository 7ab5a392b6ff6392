#pragma once
// Radial wedges: a tight cage around a turned solid filled with slices of the pyramids from the
// box's middle to the faces each piece of the cage looks at. They stay convex however far the
// box is turned and however tight the cage is.
#include <array>
#include <functional>
#include <optional>
#include <unordered_set>

#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

using PointKeys = std::unordered_set<PointKey, PointKeyHash>;

// What radialWedges gives: the segments and the rules by which their corners may be moved
// afterwards.
struct RadialFill {
    Segments segs;
    // Corners that must not move: on the cage's face planes (except outer points moved off the
    // cage's corners, which may slide along their faces), and inner points held on three faces
    // of the box (every inner point of a shaped solid).
    PointKeys pinned;
    // For a corner (by the key of where it was built) and a place proposed for it, the place
    // allowed: on its cage faces, or on its faces of the box (along its edge, taken in).
    std::function<V3(PointKey, V3)> keep;
    // For a corner on an edge of the box (taken in, maybe nudged since), its point out on the
    // edge itself; for a shaped solid, the rim point of a corner taken in from a rim.
    std::function<std::optional<V3>(V3)> exact;
    // As keep, but told by where a corner started rather than by which it is.
    std::function<V3(V3, V3)> keepAt;
};

// Which points of the cage's faces meet other segments.
using OpenTest = std::function<bool(V3)>;

struct RadialOptions {
    int rings = 1;                  // layers, each further out by the same factor
    OpenTest open;                  // empty: every point of the cage's faces is open
    std::array<int, 2> pair{1, 1};  // pieces per group along the face's two axes
    bool whole = true;              // through a wall, an edge runs on to every corner of the box
    bool flat = true;               // corners on a wall go onto the faces their pieces look at
    bool outlined = true;           // the box's outline on a wall keeps its corners
    double lift = 0;                // a shape's footing on its walls (WallStart's lift)
    bool throughMiddle = false;     // a shape's start judged through its middle (WallStart's)
    bool alongFootprint = false;    // a box on a wall starts along its footprint (WallStart's)
    // A corner whose pieces look at both sides of the box goes where its own line leaves it,
    // rather than giving no fill.
    bool ownWay = false;
};

// The cage (with the room its segments belong to), cut at cuts, filled radially around the
// solid. Nothing when the solid is stuck between walls, when the start is too near its surface,
// or when a cage corner sees opposite faces of the box (unless ownWay), which sawBothSides, when
// given, is set to tell.
std::optional<RadialFill> radialWedges(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                                       const RoomRef& solid, const RadialOptions& options = {},
                                       bool* sawBothSides = nullptr);

}  // namespace cubrik
