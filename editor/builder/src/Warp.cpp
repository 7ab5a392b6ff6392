#include "cubrik/builder/Warp.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/PlacedShape.h"
#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/ShapeCuts.h"
#include "cubrik/builder/SpanTree.h"

namespace cubrik {
namespace {

using KeySet = std::unordered_set<PointKey, PointKeyHash>;

struct ShapedBox {
    RoomRef room;
    PlacedShape placed;
    Span box;
    KeySet own;  // a room's own corners; a solid has none and takes any point in its box
};

struct Move {
    V3 to;
    int shape = -1;  // -1: no shape takes the point
};

std::vector<ShapedBox> shapedBoxes(const Blockout& b, const Segments& segs) {
    std::vector<ShapedBox> shapes;
    std::unordered_map<const Room*, std::size_t> roomShape;
    for (const RoomRef& r : b.rooms) {
        if (!real(*r) || turned(*r)) continue;
        auto placed = shapeAt(*r);
        if (!placed) continue;
        if (!r->solid) roomShape[r.get()] = shapes.size();
        shapes.push_back({r, std::move(*placed), span(*r), {}});
    }
    if (roomShape.empty()) return shapes;
    for (const SegmentBox& s : segs) {
        auto at = roomShape.find(s.room.get());
        if (at == roomShape.end()) continue;
        for (V3 p : segmentCorners(s)) shapes[at->second].own.insert(pointKey(p));
    }
    return shapes;
}

class Mover {
public:
    explicit Mover(const std::vector<ShapedBox>& shapes)
        : shapes_(shapes), grid_(boxesOf(shapes)), bounds_(shapes[0].box) {
        for (const ShapedBox& s : shapes)
            for (int k = 0; k < 3; ++k) {
                bounds_.lo[k] = std::min(bounds_.lo[k], s.box.lo[k]);
                bounds_.hi[k] = std::max(bounds_.hi[k], s.box.hi[k]);
            }
    }

    // Worked out once a point, so that every segment on it moves it the same way.
    const Move& of(V3 p) {
        static const Move STAYS;
        if (!meets(bounds_, {p, p})) return STAYS;  // most of a level is nowhere near a shape
        PointKey key = pointKey(p);
        auto [at, added] = moves_.try_emplace(key);
        if (!added) return at->second;
        grid_.near({p, p}, near_);  // the shapes whose closed box holds p, ascending
        for (auto s = near_.rbegin(); s != near_.rend(); ++s) {
            const ShapedBox& shape = shapes_[*s];
            if (!shape.room->solid && !shape.own.contains(key)) continue;
            at->second = {shape.placed.at(p), *s};
            break;
        }
        return at->second;
    }

private:
    static std::vector<Span> boxesOf(const std::vector<ShapedBox>& shapes) {
        std::vector<Span> boxes;
        for (const ShapedBox& s : shapes) boxes.push_back(s.box);
        return boxes;
    }

    const std::vector<ShapedBox>& shapes_;
    SpanTree grid_;
    Span bounds_;  // of all the shapes' boxes
    std::vector<int> near_;
    std::unordered_map<PointKey, Move, PointKeyHash> moves_;
};

}  // namespace

void warp(const Blockout& b, Segments& segs) {
    std::vector<ShapedBox> shapes = shapedBoxes(b, segs);
    if (shapes.empty()) return;
    // Only segments with corners of their own ask which corners are plain.
    KeySet plain;
    bool anyPts = std::any_of(segs.begin(), segs.end(), [](const SegmentBox& s) { return s.pts; });
    for (const SegmentBox& s : segs)
        if (anyPts && !s.pts)
            for (V3 p : segmentCorners(s)) plain.insert(pointKey(p));
    Mover mover(shapes);
    for (SegmentBox& s : segs) {
        std::array<V3, 8> corners = segmentCorners(s);
        int first = -1;
        for (V3& p : corners) {
            if (s.pts && !plain.contains(pointKey(p))) continue;
            const Move& move = mover.of(p);
            if (move.shape < 0) continue;
            p = move.to;
            if (first < 0) first = move.shape;
        }
        if (first < 0) continue;
        s.pts = corners;
        if (!s.bent) s.bent = shapes[first].room;
    }
}

}  // namespace cubrik
