#pragma once
// The faces of walled boxes: where grates and illusions go, and the state of each of a box's
// faces as the inspector shows it.
#include <array>
#include <string_view>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/TextureCoords.h"

namespace cubrik {

// A face with a grate or an illusion on it.
struct WallFace {
    RoomRef room;                     // the walled box it belongs to
    SideKind kind = SideKind::Grate;  // grate or illusion
    int tex = 0;
    std::array<V3, 4> corners{};
    SideUvs uv{};
    SideRef at;  // the lower-numbered segment's side it is on
};

// Each face with a grate or an illusion, once, from its lower-numbered segment, in segment,
// then side order: of the state's segments, or of the given ones.
std::vector<WallFace> wallFaces(const BlockoutRef& b);
std::vector<WallFace> wallFaces(const BlockoutRef& b, const Segments& segs);

// A box face's state, lowest first: it touches nothing; it meets another box end to end (always
// open); some of it runs inside another box (a grate or illusion goes there unless left open).
enum class FaceState { Wall, Joined, Inside };

// "wall", "joined" or "inside".
std::string_view idOf(FaceState s);

// The state of each of a room's six faces, indexed by FaceId.
using FaceStates = std::array<FaceState, 6>;
FaceStates faceStates(const BlockoutRef& b, const RoomRef& room);
FaceStates faceStates(const BlockoutRef& b, const RoomRef& room, const Segments& segs);

}  // namespace cubrik
