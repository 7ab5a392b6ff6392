#pragma once
// The level's surface: the closed sides of the segments, as the views draw them and as the game
// textures them.
#include <array>
#include <memory>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/TextureCoords.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// A closed side of the level's surface.
struct ClosedSide {
    RoomRef room;                 // the segment's room
    std::array<V3, 4> corners{};  // in the side's order
    int axis = 0, dir = 0;        // the way it faces out of its segment
    SideRef at;                   // which segment and side it is
};

// A closed side as the game draws it.
struct TexturedSide {
    int tex = 0;  // texture number
    std::array<V3, 4> corners{};
    SideUvs uv{};
    int axis = 0, dir = 0;
    V3 out;  // roughly the way it faces out: its corners' mean less its segment's
    SideRef at;
};

// The face map of a state's segments (segmentsOf), made once per state.
std::shared_ptr<const FaceMap> faceMapOf(const BlockoutRef& b);

// Every closed side that doesn't lie against a solid (a solid's sides are drawn with it), in
// segment order, then side order: of the state's segments, or of the given ones.
std::vector<ClosedSide> closedSides(const BlockoutRef& b);
std::vector<ClosedSide> closedSides(const BlockoutRef& b, const Segments& segs);

// Every closed side with its texture, solids' sides included, in segment, then side order.
std::vector<TexturedSide> texturedSides(const BlockoutRef& b);
std::vector<TexturedSide> texturedSides(const BlockoutRef& b, const Segments& segs);

}  // namespace cubrik
