/*
 * Holds a room's centre, half sizes and turn, and matches each level axis, with a sign, to the
 * room's own axis nearest it. at turns fractions along the level axes into world points, through
 * the room's shape if it has one. corners, local and cutsAt use the same match.
 */
#include "cubrik/builder/Frame.h"

#include <cmath>

#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

// Pairs level axes (rows) with own axes (columns), the largest entry of the turn first, so that
// the match is never more than about 45 degrees out.
void matchAxes(Frame& f) {
    std::array<bool, 3> rowUsed{}, columnUsed{};
    for (int round = 0; round < 3; ++round) {
        int bi = -1, bj = -1;
        // Starting below zero lets a zero entry still be picked once it is the only one left.
        double most = -1;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!rowUsed[i] && !columnUsed[j] && std::fabs(f.turn[i][j]) > most)
                    most = std::fabs(f.turn[i][j]), bi = i, bj = j;
        rowUsed[bi] = columnUsed[bj] = true;
        f.own[bi] = bj;
        f.sign[bi] = f.turn[bi][bj] >= 0 ? 1 : -1;
    }
    for (int k = 0; k < 3; ++k) {
        int j = f.own[k];
        double scale = f.half[j] * f.sign[k];
        // axes[k] is the own axis matched to level axis k, as a half-size vector pointed to agree
        // with it.
        f.axes[k] = V3{f.turn[0][j], f.turn[1][j], f.turn[2][j]} * scale;
    }
}

}  // namespace

V3 Frame::at(V3 t) const {
    if (!shape) {
        V3 p = c;
        // Fraction 0 lands on the minus half-axis, 0.5 on the centre and 1 on the plus end.
        for (int k = 0; k < 3; ++k) p = p + axes[k] * (2 * t[k] - 1);
        return {fixed(p.x), fixed(p.y), fixed(p.z)};
    }
    V3 u;
    for (int k = 0; k < 3; ++k) u[own[k]] = sign[k] * (2 * t[k] - 1);
    V3 m = shape->map(u);
    V3 p;
    for (int i = 0; i < 3; ++i) {
        double v = c[i];
        for (int j = 0; j < 3; ++j) v += m[j] * half[j] * turn[i][j];
        p[i] = fixed(v);
    }
    return p;
}

V3 Frame::local(V3 p) const {
    V3 d = p - c, out;
    // Gives distances in world units along each axis, not fractions.
    for (int k = 0; k < 3; ++k) out[k] = dot(axes[k], d) / length(axes[k]);
    return out;
}

std::array<V3, 8> Frame::corners() const {
    std::array<V3, 8> out;
    for (int n = 0; n < 8; ++n) {
        V3 p = c;
        // Bit k of n picks the plus end of axis k: corner 0 is all minus, corner 7 all plus.
        for (int k = 0; k < 3; ++k) p = p + axes[k] * ((n >> k & 1) ? 1.0 : -1.0);
        out[n] = p;
    }
    return out;
}

std::vector<double> Frame::cutsAt(int k) const {
    std::vector<double> out;
    if (!shape) return out;
    const auto& cuts = shape->cuts()[own[k]];
    out.reserve(cuts.size());
    // Shape cuts run from -1 to 1 on the own axis, and the sign flips them before they become 0..1
    // fractions. Example: -0.5 with sign -1 gives 0.75.
    for (double u : cuts) out.push_back((sign[k] * u + 1) / 2);
    return out;
}

Frame boxFrameOf(const Room& r) {
    Frame f;
    f.half = {r.w / 2.0, r.h / 2.0, r.d / 2.0};
    f.c = V3{double(r.x), double(r.y), double(r.z)} + f.half;
    f.turn = turnOf(r);
    matchAxes(f);
    return f;
}

Frame frameOf(const Room& r) {
    Frame f = boxFrameOf(r);
    f.shape = shapeOf(r);
    return f;
}

}  // namespace cubrik
