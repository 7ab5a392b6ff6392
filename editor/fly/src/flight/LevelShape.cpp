/*
 * Geometry lookups on a textured level: vertex positions by index, the four corners of a segment's
 * side, a segment's centre, and whether a side leads to another segment that can be flown into.
 * Each segment owns eight vertex slots in verts, read at 8 * segment + corner. A vertex index
 * outside the level yields nothing rather than a read past positions.
 */
#include "cubrik/fly/LevelShape.h"

namespace cubrik {

std::optional<V3> vertexAt(const TexturedLevel& l, std::int32_t vertex) {
    // Positions hold three floats for each vertex, so vertex 2 starts at float 6.
    if (vertex < 0 || vertex >= vertexCount(l)) return std::nullopt;
    const float* p = &l.positions[3 * static_cast<std::size_t>(vertex)];
    return V3{p[0], p[1], p[2]};
}

std::optional<std::array<V3, 4>> sideCorners(const TexturedLevel& l, int segment, int side) {
    std::array<V3, 4> corners;
    for (int k = 0; k < 4; ++k) {
        auto v = vertexAt(l, l.verts[8 * static_cast<std::size_t>(segment) + SIDES[side][k]]);
        if (!v) return std::nullopt;
        corners[k] = *v;
    }
    return corners;
}

V3 segmentMiddle(const TexturedLevel& l, int segment) {
    V3 sum;
    int n = 0;
    for (int c = 0; c < 8; ++c)
        if (auto v = vertexAt(l, l.verts[8 * static_cast<std::size_t>(segment) + c])) {
            sum = sum + *v;
            ++n;
        }
    // Averages only the corners that resolve; when none do, it returns the untouched sum rather
    // than dividing by zero.
    return n > 0 ? sum / n : sum;
}

int neighbour(const TexturedLevel& l, int segment, int side) {
    const int child = l.children[sideIndex(segment, side)];
    // A child outside [0, segments) counts as no neighbour and gives -1.
    return child >= 0 && child < l.segments ? child : -1;
}

bool passable(const TexturedLevel& l, int segment, int side) {
    const int wall = l.wallType[sideIndex(segment, side)];
    // Needs a real neighbour and a wall type that is neither WALL_CLOSED nor WALL_DOOR.
    return neighbour(l, segment, side) >= 0 && wall != WALL_CLOSED && wall != WALL_DOOR;
}

}  // namespace cubrik
