#pragma once
// One segment worked out from the boxes.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// A segment's side against a turned solid.
struct InnerSide {
    int side = 0;                              // 0 to 5
    RoomRef solid;                             // the turned solid
    std::array<std::array<double, 2>, 4> uv{};  // texture coordinates in tiles, side corner order
    std::optional<int> look;                   // side whose texture orientation it takes
    bool plain = false;                        // textured as a wall though on the top or bottom
};

struct SegmentBox {
    V3 lo, hi;                               // its span (see below for bent and leaning ones)
    RoomRef room;                            // the box it came from
    std::optional<std::array<V3, 8>> pts;    // own corners in CORNER order, when not a plain box
    RoomRef around;                          // the turned solid it is built around
    RoomRef bent;                            // the shaped box that moved its corners
    std::optional<InnerSide> inner;

    Span span() const { return {lo, hi}; }
};

using Segments = std::vector<SegmentBox>;
using SegmentsRef = std::shared_ptr<const Segments>;

}  // namespace cubrik
