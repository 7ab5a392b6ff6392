#pragma once
// A segment's corners, sides and edges in Descent's own numbering, the faces that segments
// share, and the test of whether a segment is convex.
#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// Which end of the span each corner takes on x, y and z (0 low, 1 high): 0-3 front (low z),
// 4-7 back.
inline constexpr std::array<std::array<int, 3>, 8> CORNER = {{
    {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0},
    {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1},
}};

// Each side's four corners, in the order the game winds them: left, top, right, bottom, back,
// front.
inline constexpr std::array<std::array<int, 4>, 6> SIDE_CORNERS = {{
    {7, 6, 2, 3}, {0, 4, 7, 3}, {0, 1, 5, 4}, {2, 6, 5, 1}, {4, 5, 6, 7}, {3, 2, 1, 0},
}};

// A level axis (0 x, 1 y, 2 z) and a way along it (+1 or -1).
struct AxisDir {
    int axis;
    int dir;
};

// The way each side faces, out of the segment.
inline constexpr std::array<AxisDir, 6> SIDE_AXIS = {{
    {0, -1}, {1, +1}, {0, +1}, {1, -1}, {2, +1}, {2, -1},
}};

// How a side's texture lies: u runs along the walls, v down them, as in the game's own levels.
struct SideUv {
    AxisDir u, v;
};
inline constexpr std::array<SideUv, 6> SIDE_UV = {{
    {{2, +1}, {1, -1}},
    {{0, -1}, {2, -1}},
    {{2, -1}, {1, -1}},
    {{0, +1}, {2, -1}},
    {{0, +1}, {1, -1}},
    {{0, -1}, {1, -1}},
}};

inline constexpr int TOP = 1;
inline constexpr int BOTTOM = 3;

// The twelve pairs of corners that differ on exactly one axis.
inline constexpr std::array<std::array<int, 2>, 12> SEGMENT_EDGES = {{
    {0, 1}, {0, 3}, {0, 4}, {1, 2}, {1, 5}, {2, 3},
    {2, 6}, {3, 7}, {4, 5}, {4, 7}, {5, 6}, {6, 7},
}};

namespace corners_detail {

constexpr bool sidesLieOnTheirFaces() {
    for (int s = 0; s < 6; ++s)
        for (int c : SIDE_CORNERS[s])
            if (CORNER[c][SIDE_AXIS[s].axis] != (SIDE_AXIS[s].dir > 0 ? 1 : 0)) return false;
    return true;
}

// Every side is wound the same way: the turn from its first corner to the next two points
// into the segment.
constexpr bool sidesWindInward() {
    for (int s = 0; s < 6; ++s) {
        const auto& q = SIDE_CORNERS[s];
        int a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = CORNER[q[1]][k] - CORNER[q[0]][k];
            b[k] = CORNER[q[2]][k] - CORNER[q[0]][k];
        }
        int n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        if (n[SIDE_AXIS[s].axis] * SIDE_AXIS[s].dir >= 0) return false;
    }
    return true;
}

constexpr bool texturesLieAcrossSides() {
    for (int s = 0; s < 6; ++s) {
        int k = SIDE_AXIS[s].axis, u = SIDE_UV[s].u.axis, v = SIDE_UV[s].v.axis;
        if (u == k || v == k || u == v) return false;
    }
    return true;
}

constexpr bool edgesDifferOnOneAxis() {
    for (const auto& e : SEGMENT_EDGES) {
        int differ = 0;
        for (int k = 0; k < 3; ++k) differ += CORNER[e[0]][k] != CORNER[e[1]][k];
        if (differ != 1) return false;
    }
    return true;
}

}  // namespace corners_detail

static_assert(corners_detail::sidesLieOnTheirFaces());
static_assert(corners_detail::sidesWindInward());
static_assert(corners_detail::texturesLieAcrossSides());
static_assert(corners_detail::edgesDifferOnOneAxis());

// Corner c of a span, as CORNER names it.
constexpr V3 cornerAt(const Span& s, int c) {
    return {CORNER[c][0] ? s.hi.x : s.lo.x, CORNER[c][1] ? s.hi.y : s.lo.y,
            CORNER[c][2] ? s.hi.z : s.lo.z};
}

// Corner c of a segment: its own corner when it has them, else its span's.
inline V3 cornerAt(const SegmentBox& s, int c) {
    return s.pts ? (*s.pts)[c] : cornerAt(s.span(), c);
}

// A segment's eight corners in CORNER order.
std::array<V3, 8> segmentCorners(const SegmentBox& s);

// A side's face as both segments that share it see it: its four corners' keys, sorted.
struct FaceKey {
    std::array<PointKey, 4> corners;
    friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

struct FaceKeyHash {
    std::size_t operator()(const FaceKey& k) const noexcept;
};

// The face of side `side` of a segment with these corners.
FaceKey faceKey(const std::array<V3, 8>& corners, int side);
FaceKey faceKey(const SegmentBox& s, int side);

// One segment's side.
struct SideRef {
    int segment = 0;
    int side = 0;
    friend bool operator==(const SideRef&, const SideRef&) = default;
};

// Every face of a segment list with the sides that have it, in segment order, then side order.
// A face with two sides is an opening between two segments; with one, a closed side.
class FaceMap {
public:
    // The number of distinct faces; faces are numbered in the order first met.
    int size() const { return static_cast<int>(keys_.size()); }
    const FaceKey& key(int face) const { return keys_[face]; }
    std::span<const SideRef> sides(int face) const;
    // The face number of a segment's side.
    int faceOf(int segment, int side) const { return faceOf_[segment][side]; }
    // The sides that share this side's face, itself among them.
    std::span<const SideRef> sidesAt(int segment, int side) const {
        return sides(faceOf(segment, side));
    }
    // The sides that have this face; empty when none has.
    std::span<const SideRef> find(const FaceKey& key) const;

private:
    friend FaceMap faceMap(const Segments& segs);
    // Where a key would be in slots_, and the face found there (-1: the key is not in the map).
    std::pair<std::size_t, int> locate(const FaceKey& key) const;

    std::vector<FaceKey> keys_;
    std::vector<int> slots_;  // open addressing: face numbers by hash, -1 for empty
    std::vector<int> start_;  // face f's sides are sides_[start_[f]] up to sides_[start_[f + 1]]
    std::vector<SideRef> sides_;
    std::vector<std::array<int, 6>> faceOf_;
};

// The face map of a segment list, in time linear in its length.
FaceMap faceMap(const Segments& segs);

// Whether a segment with these corners is convex by at least `least`: every side can be split
// into two triangles, one way or the other, that have every other corner inside them by at
// least that distance. A negative `least` lets flat and slightly bent sides pass.
bool convex(const std::array<V3, 8>& corners, double least = 0.01);

}  // namespace cubrik
