// The game's own tests, followed step by step in units rather than 16.16: a point is behind a
// plane when it lies more than FLAT behind it, as the game measures, and a dot product the game
// would round down to 0 counts as 0.
#include "cubrik/game/GameChecks.h"

#include <algorithm>
#include <cmath>

#include "BuildLevelParts.h"
#include "GameViewParts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/turned/SoundCell.h"
#include "cubrik/game/SettleSplits.h"

namespace cubrik {
namespace {

constexpr double FIX = 65536.0;

// The side's four corners and vertex numbers, in its order.
struct SideOf {
    std::array<V3, 4> c;
    std::array<int, 4> v;
    bool opening = false;
};

SideOf sideOf(const Level& level, int segment, int side) {
    const Segment& seg = level.segments[static_cast<std::size_t>(segment)];
    SideOf s;
    for (int p = 0; p < 4; ++p) {
        s.v[p] = seg.verts[SIDE_CORNERS[side][p]];
        s.c[p] = game_view::positionOf(level.vertices[static_cast<std::size_t>(s.v[p])]);
    }
    s.opening = seg.sides[side].child >= 0;
    return s;
}

// The game's sign of a distance, with its tolerance (and its odd step on the negative side).
int toleranceSign(double d) {
    const double f = d * FIX;
    return f > 250 ? 1 : f < -251 ? -1 : 0;
}

// The places of the side's corners in order of their vertex numbers, lowest first.
std::array<int, 4> byNumber(const std::array<int, 4>& v) {
    std::array<int, 4> order = {0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return v[a] < v[b]; });
    return order;
}

// The normal of the whole side: the plane of its three lowest-numbered corners, taken in the
// side's own turning order so that it faces in.
V3 wholeNormal(const SideOf& s) {
    const int highest = byNumber(s.v)[3];
    std::array<V3, 3> three;
    for (int i = 0, n = 0; i < 4; ++i)
        if (i != highest) three[n++] = s.c[i];
    // Leaving one place out of a cycle of four keeps the other three in their turning order.
    return normal(three[0], three[1], three[2]);
}

// The two triangles' corner places of a split side, as the game lists them.
const TrianglePlaces& placesOf(Split split) { return splitTriangles(split); }

// Whether the game finds p behind the side (outside the segment).
bool behind(const SideOf& s, Split split, V3 p) {
    if (split == Split::Quad) {
        const V3 n = wholeNormal(s);
        const V3 m = s.c[byNumber(s.v)[0]];
        return dot(p - m, n) < -FLAT;
    }
    // The game's vertex lists: "02" is 0 1 2 | 2 3 0, "13" is 3 0 1 | 1 2 3; the plane point is
    // the lower-numbered end of the diagonal.
    const bool d02 = split == Split::Diagonal02;
    const std::array<int, 6> list = d02 ? std::array<int, 6>{0, 1, 2, 2, 3, 0}
                                        : std::array<int, 6>{3, 0, 1, 1, 2, 3};
    const auto& [t0, t1] = placesOf(split);
    const V3 n0 = normal(s.c[t0[0]], s.c[t0[1]], s.c[t0[2]]);
    const V3 n1 = normal(s.c[t1[0]], s.c[t1[1]], s.c[t1[2]]);
    const int mplace = s.v[list[0]] < s.v[list[2]] ? list[0] : list[2];
    const V3 m = s.c[mplace];
    // The lower-numbered far corner, measured against the other triangle: in front of it, the
    // side folds out and a point is outside when behind either triangle; else behind both.
    const bool fourFirst = s.v[list[4]] < s.v[list[1]];
    const double mdist = dot(s.c[fourFirst ? list[4] : list[1]] - m, fourFirst ? n0 : n1);
    const bool b0 = dot(p - m, n0) < -FLAT, b1 = dot(p - m, n1) < -FLAT;
    return mdist > FLAT ? (b0 || b1) : (b0 && b1);
}

// How far p lies in front of the side as the game measures it: the nearer of a folded-out
// side's planes, the further of a folded-in side's.
double inFront(const SideOf& s, Split split, V3 p) {
    if (split == Split::Quad) return dot(p - s.c[byNumber(s.v)[0]], wholeNormal(s));
    const auto& [t0, t1] = placesOf(split);
    const V3 n0 = normal(s.c[t0[0]], s.c[t0[1]], s.c[t0[2]]);
    const V3 n1 = normal(s.c[t1[0]], s.c[t1[1]], s.c[t1[2]]);
    const double d0 = dot(p - s.c[t0[0]], n0), d1 = dot(p - s.c[t1[0]], n1);
    // The corner of the first triangle off the diagonal.
    const V3 far0 = s.c[split == Split::Diagonal02 ? 1 : 0];
    const bool foldsOut = dot(far0 - s.c[t1[0]], n1) > 0;
    return foldsOut ? std::min(d0, d1) : std::max(d0, d1);
}

}  // namespace

SideSplits loadedSplits(const Level& level, int segment) {
    SideSplits out;
    for (int side = 0; side < 6; ++side) {
        const SideOf s = sideOf(level, segment, side);
        const std::array<int, 4> order = byNumber(s.v);
        const V3 n = normal(s.c[order[0]], s.c[order[1]], s.c[order[2]]);
        if (std::abs(dot(n, s.c[order[3]] - s.c[order[0]])) <= FLAT) {
            out[side] = Split::Quad;
            continue;
        }
        Split split;
        if (!s.opening) {
            const V3 n012 = normal(s.c[0], s.c[1], s.c[2]);
            split = dot(n012, s.c[3] - s.c[1]) >= 0 ? Split::Diagonal02 : Split::Diagonal13;
        } else {
            split = order[0] % 2 == 0 ? Split::Diagonal02 : Split::Diagonal13;
        }
        // Each triangle's far corner against the other's plane, through the lower end of the
        // diagonal: both must lie clearly the same way, else the side is taken whole.
        const bool d02 = split == Split::Diagonal02;
        const auto& [t0, t1] = placesOf(split);
        const V3 n0 = normal(s.c[t0[0]], s.c[t0[1]], s.c[t0[2]]);
        const V3 n1 = normal(s.c[t1[0]], s.c[t1[1]], s.c[t1[2]]);
        const int e0 = d02 ? 0 : 3, e1 = d02 ? 2 : 1;
        const V3 m = s.c[s.v[e0] < s.v[e1] ? e0 : e1];
        const int far0 = d02 ? 1 : 0, far1 = d02 ? 3 : 2;
        const int s0 = toleranceSign(dot(s.c[far0] - m, n1));
        const int s1 = toleranceSign(dot(s.c[far1] - m, n0));
        out[side] = (s0 == 0 || s1 == 0 || s0 != s1) ? Split::Quad : split;
    }
    return out;
}

GameFaults gameFaults(const Level& level, int segment) {
    GameFaults out;
    const game_view::Shape shape = game_view::shapeOf(level, segment);
    V3 mid;
    for (const V3& p : shape.corners) mid = mid + p / 8;
    const SideSplits splits = loadedSplits(level, segment);
    double least = INFINITY;
    for (int side = 0; side < 6; ++side) {
        const SideOf s = sideOf(level, segment, side);
        if (behind(s, splits[side], mid)) out.middleOutside = true;
        least = std::min(least, inFront(s, splits[side], mid));
    }
    out.thin = !out.middleOutside && !(2 * least >= THIN);
    out.twisted = !windsRound(shape.corners);
    return out;
}

std::optional<Level> levelShape(const Segments& segs) {
    Level level;
    if (!numberCorners(segs, level)) return std::nullopt;
    const FaceMap faces = faceMap(segs);
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (int side = 0; side < 6; ++side)
            level.segments[i].sides[side].child = beyond(faces, static_cast<int>(i), side);
    Settled settled = settleSplits(level);
    return std::move(settled.level);
}

}  // namespace cubrik
