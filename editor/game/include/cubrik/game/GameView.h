#pragma once
// A level as the game itself sees it. The game splits every side that is not flat into two
// triangles and decides where a point is from those triangles alone, so a segment behaves as
// its real shape only when no edge between two of its sides bends in.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cubrik/builder/V3.h"
#include "cubrik/game/Level.h"

namespace cubrik {

// How far, in units, a side may be from flat and still be taken whole (250 in 16.16).
inline constexpr double FLAT = 250.0 / 65536.0;

// How the game takes a side: whole, or split along the diagonal from corner place 0 to 2, or
// from place 1 to 3.
enum class Split : std::uint8_t { Quad, Diagonal02, Diagonal13 };

// "quad", "02" or "13".
std::string_view splitName(Split s);

// The other diagonal; a whole side stays whole.
constexpr Split flipped(Split s) {
    return s == Split::Diagonal02 ? Split::Diagonal13
         : s == Split::Diagonal13 ? Split::Diagonal02
                                  : Split::Quad;
}

// The two triangles of each split, as corner places in the side, in the game's order, indexed
// by Split. A whole side is drawn and measured as "02".
using TrianglePlaces = std::array<std::array<int, 3>, 2>;
inline constexpr std::array<TrianglePlaces, 3> SPLIT_TRIANGLES = {{
    {{{0, 1, 2}, {0, 2, 3}}},
    {{{0, 1, 2}, {0, 2, 3}}},
    {{{0, 1, 3}, {1, 2, 3}}},
}};

constexpr const TrianglePlaces& splitTriangles(Split s) {
    return SPLIT_TRIANGLES[static_cast<int>(s)];
}

// The game's normal of three corners: (b - a) x (c - b) at unit length, facing into the segment
// for a side's corners in their order; the zero vector when the corners are in a line.
V3 normal(V3 a, V3 b, V3 c);

// How the game splits a side, from its four corners and their vertex numbers in the side's
// order; `opening` when the side opens into another segment.
Split gameSplit(const std::array<V3, 4>& corners, const std::array<int, 4>& verts, bool opening);

// Each segment's six sides' splits, in side order.
using SideSplits = std::array<Split, 6>;

// The level's vertices in units.
std::vector<V3> positionsOf(const Level& level);

// The splits of every side of every segment.
std::vector<SideSplits> splitsOf(const Level& level);

// One of a segment's triangles as the game takes it.
struct GameTriangle {
    int side = 0;
    std::array<V3, 3> corners;
};

// A segment's twelve triangles, in side order and then the split's order; a whole side gives
// the triangles of "02".
std::array<GameTriangle, 12> trianglesOf(const Level& level, int segment);
std::array<GameTriangle, 12> trianglesOf(const Level& level, int segment,
                                         std::span<const SideSplits> splits);

// An edge between two of a segment's sides that bends in, and by how much.
struct InwardEdge {
    int sideA = 0;  // the side of the triangle the depth is measured from
    int sideB = 0;
    double depth = 0;
    friend bool operator==(const InwardEdge&, const InwardEdge&) = default;
};

inline constexpr double INWARD_SLACK = 0.01;

// The edges of a segment that bend in by more than `slack` units under these splits.
std::vector<InwardEdge> inwardEdges(const Level& level, int segment,
                                    std::span<const SideSplits> splits,
                                    double slack = INWARD_SLACK);

}  // namespace cubrik
