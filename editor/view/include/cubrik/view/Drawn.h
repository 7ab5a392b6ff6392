#pragma once
// What the edit view is told to draw of the last build, as plain values.
#include <set>
#include <string>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik::view {

// The last build as the view draws it.
struct BuildShown {
    BlockoutRef state;                // the state its segments were built from
    SegmentsRef segments;
    std::set<std::string> errorRooms; // ids of boxes with an error problem
};

}  // namespace cubrik::view
