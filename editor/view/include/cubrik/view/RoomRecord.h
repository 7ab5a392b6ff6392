#pragma once
// What the view keeps for each box: its mesh placed in the level, the edges where its faces
// meet at more than 12 degrees, and, for a turned solid that crosses rooms without lying wholly
// inside them, the rooms it is clipped to and its edges split into the parts inside and outside.
// All in view axes.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/view/Geometry.h"
#include "cubrik/view/Mesh.h"

namespace cubrik::view {

inline constexpr double EDGE_ANGLE = 12;   // degrees between faces that makes an edge
inline constexpr int MOST_CLIPS = 8;       // most rooms a turned solid is drawn through
inline constexpr double CLIP_GROW = 0.01;
inline constexpr double DASH = 1.5;        // units on and off of an edge outside the rooms

using Line = std::array<V3, 2>;

struct RoomRecord {
    RoomRef room;
    MeshRef mesh;
    Mat4 model;                  // own measure to view axes
    bool turnedSolid = false;
    std::vector<V3> corners;     // the mesh's triangles placed, three a triangle
    std::vector<V3> normals;     // one a triangle, outward
    std::vector<Line> edges;     // placed
    Span bounds;                 // of the placed mesh
    Span box;                    // the room's own box
    // Turned solids crossing rooms: the rooms' boxes (grown), and the edges split by them.
    std::vector<Span> clip;
    std::vector<Line> inside, outside;
};
using RoomRecordRef = std::shared_ptr<const RoomRecord>;

// The record of one box, with no clipping.
RoomRecordRef recordOf(const RoomRef& room);

// The rooms (not solids) a turned solid is drawn through: none when it lies wholly inside rooms
// (every corner of its turned box is in one) or crosses none; else at most 8, each grown by 0.01.
std::vector<Span> clipOf(const Room& solid, const std::vector<RoomRef>& rooms);
// The parts of a line inside the union of boxes, and those outside.
void splitLine(const Line& l, const std::vector<Span>& boxes, std::vector<Line>& in,
               std::vector<Line>& out);

// The records of a state's boxes, kept across states: a box whose Room record is unchanged
// keeps its record, so one box moved rebuilds one record (and the clipping of turned solids).
class RoomRecords {
public:
    // Brings the records up to the state; gives how many records were made afresh.
    int update(const BlockoutRef& b);
    const std::vector<RoomRecordRef>& all() const { return order_; }
    RoomRecordRef find(const std::string& id) const;

private:
    std::unordered_map<std::string, RoomRecordRef> byId_;
    std::vector<RoomRecordRef> order_;
};

}  // namespace cubrik::view
