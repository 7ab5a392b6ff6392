#pragma once
// What the edit view is told to draw, as plain values: the look, the lines, the last build.
#include <set>
#include <string>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik::view {

enum class Look { Wire, Solid, Textured };
enum class LineSet { Edges, Primitives, Cubes };

// The last build as the view draws it.
struct BuildShown {
    BlockoutRef state;                // the state its segments were built from
    SegmentsRef segments;
    std::set<std::string> errorRooms; // ids of boxes with an error problem
};

}  // namespace cubrik::view
