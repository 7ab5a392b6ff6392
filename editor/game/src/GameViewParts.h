#pragma once
// The game view's working pieces, on a segment's corners looked up once, for the code that
// measures many splits of the same segments.
#include <array>

#include "cubrik/builder/V3.h"
#include "cubrik/game/GameView.h"
#include "cubrik/game/Level.h"

namespace cubrik::game_view {

// A segment's eight corners and, for each, the lowest corner at exactly the same position, so
// that corners are compared by number.
struct Shape {
    std::array<V3, 8> corners;
    std::array<int, 8> same{};
};

// A vertex in units.
V3 positionOf(const Vertex& v);

Shape shapeOf(const Level& level, int segment);

// The splits of one segment's sides.
SideSplits sideSplits(const Level& level, int segment);

// Calls f(sideA, sideB, depth) for each edge between two sides that bends in by more than
// `slack`, in the order inwardEdges lists them.
template <class F>
void forEachInwardEdge(const Shape& shape, const SideSplits& splits, double slack, F&& f);

// The sum of the depths of a segment's edges that bend in by more than `slack`; 0 when none.
double inwardDepth(const Shape& shape, const SideSplits& splits, double slack = INWARD_SLACK);

// Whether any edge of the segment bends in by more than `slack`.
bool bendsIn(const Shape& shape, const SideSplits& splits, double slack = INWARD_SLACK);

// --- implementation of the template ---

struct CornerTriangle {
    int side = 0;
    std::array<int, 3> corners{};  // corner numbers of the segment
};

std::array<CornerTriangle, 12> cornerTriangles(const SideSplits& splits);

template <class F>
void forEachInwardEdge(const Shape& shape, const SideSplits& splits, double slack, F&& f) {
    const std::array<CornerTriangle, 12> tris = cornerTriangles(splits);
    std::array<V3, 12> normals;
    std::array<unsigned, 12> masks{};
    for (int i = 0; i < 12; ++i) {
        const auto& c = tris[i].corners;
        normals[i] = normal(shape.corners[c[0]], shape.corners[c[1]], shape.corners[c[2]]);
        for (int k : c) masks[i] |= 1u << shape.same[k];
    }
    for (int i = 0; i < 12; ++i) {
        if (normals[i] == V3{}) continue;
        const V3 first = shape.corners[tris[i].corners[0]];
        for (int j = i + 1; j < 12; ++j) {
            if (tris[j].side == tris[i].side) continue;
            int shared = 0, far = -1;
            for (int k : tris[j].corners) {
                if (masks[i] >> shape.same[k] & 1u) ++shared;
                else far = k;
            }
            if (shared != 2) continue;
            const double depth = -dot(normals[i], shape.corners[far] - first);
            if (depth > slack) f(tris[i].side, tris[j].side, depth);
        }
    }
}

}  // namespace cubrik::game_view
