/*
 * Models how the game cuts each segment side into triangles and what shape results. Vertices
 * arrive as 16.16 numbers and are turned into units. From a side's four corners, gameSplit decides
 * whether the side stays whole or is cut along the 0–2 or 1–3 diagonal, and sideSplits applies it
 * to all six sides of a segment. cornerTriangles turns those splits into twelve triangles of
 * corner numbers, two per side, which trianglesOf fills with positions and inwardEdges scans for
 * edges that bend into the segment.
 */
#include "cubrik/game/GameView.h"

#include <cmath>
#include <utility>

#include "GameViewParts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

constexpr double FIX = 65536.0;

int sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// The corner place of one triangle that the other lacks.
int farPlace(const std::array<int, 3>& of, const std::array<int, 3>& other) {
    // Falls back to the first place when all three are shared, as for two identical triangles.
    for (int p : of)
        if (p != other[0] && p != other[1] && p != other[2]) return p;
    return of[0];
}

// Whether the two triangles of a split fold the same way as each sees the other, measured in
// whole 1/65536ths as the game does; when they don't, the game keeps the side whole.
bool foldsOneWay(const std::array<V3, 4>& c, Split split) {
    // Each triangle's off-diagonal corner is measured against the other's plane, scaled to
    // 1/65536ths and rounded half up, and a result of 0 keeps the side whole. For example,
    // 0.000007 units gives 0.46, which rounds to 0.
    const auto& [t0, t1] = splitTriangles(split);
    const V3 n0 = normal(c[t0[0]], c[t0[1]], c[t0[2]]);
    const V3 n1 = normal(c[t1[0]], c[t1[1]], c[t1[2]]);
    const int d0 = sign(roundHalfUp(dot(n1, c[farPlace(t0, t1)] - c[t1[0]]) * FIX));
    const int d1 = sign(roundHalfUp(dot(n0, c[farPlace(t1, t0)] - c[t0[0]]) * FIX));
    return d0 != 0 && d1 != 0 && d0 == d1;
}

std::array<GameTriangle, 12> trianglesFrom(const game_view::Shape& shape,
                                           const SideSplits& splits) {
    std::array<GameTriangle, 12> out;
    const auto tris = game_view::cornerTriangles(splits);
    for (int i = 0; i < 12; ++i) {
        out[i].side = tris[i].side;
        for (int k = 0; k < 3; ++k) out[i].corners[k] = shape.corners[tris[i].corners[k]];
    }
    return out;
}

}  // namespace

std::string_view splitName(Split s) {
    switch (s) {
    case Split::Quad: return "quad";
    case Split::Diagonal02: return "02";
    case Split::Diagonal13: return "13";
    }
    // Any value outside the three named splits reads as quad.
    return "quad";
}

V3 normal(V3 a, V3 b, V3 c) {
    // The direction follows the turning order a, b, c. A length below 1e-12, or a NaN, gives the
    // zero vector, which the inward-edge scan skips.
    const V3 n = cross(b - a, c - b);
    const double len = length(n);
    if (!(len >= 1e-12)) return {};
    return n / len;
}

Split gameSplit(const std::array<V3, 4>& corners, const std::array<int, 4>& verts, bool opening) {
    // The places in order of their vertex numbers, lowest first; equal numbers keep their order.
    std::array<int, 4> order = {0, 1, 2, 3};
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && verts[order[j]] < verts[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);

    // This is the plane of the three lowest-numbered corners; a fourth corner within FLAT of it
    // lets the side stay whole.
    const V3 n = normal(corners[order[0]], corners[order[1]], corners[order[2]]);
    if (std::abs(dot(n, corners[order[3]] - corners[order[0]])) <= FLAT) return Split::Quad;

    Split split;
    if (!opening) {
        // A closed side folds outward, so that its segment stays convex.
        const V3 n012 = normal(corners[0], corners[1], corners[2]);
        split = dot(n012, corners[3] - corners[1]) >= 0 ? Split::Diagonal02 : Split::Diagonal13;
    } else {
        // Both segments see the side's lowest vertex, so both split it alike.
        split = order[0] % 2 == 0 ? Split::Diagonal02 : Split::Diagonal13;
    }
    return foldsOneWay(corners, split) ? split : Split::Quad;
}

V3 game_view::positionOf(const Vertex& v) {
    // As an example, x = 98304 gives 1.5 units.
    return V3{double(v.x), double(v.y), double(v.z)} / FIX;
}

// Index i of the result is vertex number i.
std::vector<V3> positionsOf(const Level& level) {
    std::vector<V3> out;
    out.reserve(level.vertices.size());
    for (const Vertex& v : level.vertices) out.push_back(game_view::positionOf(v));
    return out;
}

std::vector<SideSplits> splitsOf(const Level& level) {
    // One entry per segment, in segment order, as the span overloads of trianglesOf and
    // inwardEdges index it.
    std::vector<SideSplits> out(level.segments.size());
    for (std::size_t s = 0; s < out.size(); ++s)
        out[s] = game_view::sideSplits(level, static_cast<int>(s));
    return out;
}

std::array<GameTriangle, 12> trianglesOf(const Level& level, int segment) {
    return trianglesFrom(game_view::shapeOf(level, segment),
                         game_view::sideSplits(level, segment));
}

std::array<GameTriangle, 12> trianglesOf(const Level& level, int segment,
                                         std::span<const SideSplits> splits) {
    // Takes the segment's splits from the given span rather than working them out again.
    return trianglesFrom(game_view::shapeOf(level, segment), splits[segment]);
}

std::vector<InwardEdge> inwardEdges(const Level& level, int segment,
                                    std::span<const SideSplits> splits, double slack) {
    // Edges come in the order forEachInwardEdge visits triangle pairs: each triangle against every
    // later one on another side.
    std::vector<InwardEdge> out;
    game_view::forEachInwardEdge(game_view::shapeOf(level, segment), splits[segment], slack,
                                 [&](int a, int b, double depth) { out.push_back({a, b, depth}); });
    return out;
}

namespace game_view {

Shape shapeOf(const Level& level, int segment) {
    Shape shape;
    const Segment& seg = level.segments[segment];
    for (int c = 0; c < 8; ++c) {
        shape.corners[c] = positionOf(level.vertices[seg.verts[c]]);
        // Positions are compared exactly, so only corners at identical positions share a number;
        // if corners 2 and 6 coincide, same[6] is 2.
        shape.same[c] = c;
        for (int d = 0; d < c; ++d)
            if (shape.corners[d] == shape.corners[c]) {
                shape.same[c] = d;
                break;
            }
    }
    return shape;
}

SideSplits sideSplits(const Level& level, int segment) {
    const Segment& seg = level.segments[segment];
    SideSplits out;
    for (int k = 0; k < 6; ++k) {
        std::array<V3, 4> corners;
        std::array<int, 4> verts;
        for (int p = 0; p < 4; ++p) {
            verts[p] = seg.verts[SIDE_CORNERS[k][p]];
            corners[p] = positionOf(level.vertices[verts[p]]);
        }
        // A side with a child segment (child >= 0) is an opening and is split by its lowest
        // vertex, so both segments agree.
        out[k] = gameSplit(corners, verts, seg.sides[k].child >= 0);
    }
    return out;
}

std::array<CornerTriangle, 12> cornerTriangles(const SideSplits& splits) {
    std::array<CornerTriangle, 12> out;
    for (int k = 0; k < 6; ++k) {
        const TrianglePlaces& places = splitTriangles(splits[k]);
        for (int t = 0; t < 2; ++t) {
            out[2 * k + t].side = k;
            // Split places are places on the side; SIDE_CORNERS turns them into the segment's
            // corner numbers.
            for (int p = 0; p < 3; ++p) out[2 * k + t].corners[p] = SIDE_CORNERS[k][places[t][p]];
        }
    }
    return out;
}

double inwardDepth(const Shape& shape, const SideSplits& splits, double slack) {
    double sum = 0;
    forEachInwardEdge(shape, splits, slack, [&](int, int, double depth) { sum += depth; });
    return sum;
}

bool bendsIn(const Shape& shape, const SideSplits& splits, double slack) {
    bool any = false;
    // The scan can't stop early, so every edge is still visited after the first inward one.
    forEachInwardEdge(shape, splits, slack, [&](int, int, double) { any = true; });
    return any;
}

}  // namespace game_view
}  // namespace cubrik
