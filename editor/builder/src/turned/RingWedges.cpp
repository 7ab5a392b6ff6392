/*
 * Fills the space between a solid's frame and the cage box around it with wedge segments in rings,
 * using the fewest rings for which every wedge stays convex. Rings lays out the inner boundaries,
 * easing from the solid's frame toward the cage. forEachWedge walks the cut grid over each of the
 * six cage faces and gives every ring's eight corners, with the outermost boundary on the cage
 * face itself. allConvex tests a ring count with that walk, and build turns the same walk into
 * segments, so both see the same corners.
 */
#include "cubrik/builder/turned/RingWedges.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/TextureCoords.h"
#include "Wedge.h"

namespace cubrik {
namespace {

// The least distance by which every segment of a ring fill has to be convex.
constexpr double LEAST = 0.01;

// v turned by angle about the unit axis (Rodrigues' formula).
V3 turnAbout(V3 v, V3 axis, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1 - c));
}

// The boundaries between rings from the solid (0) to the cage (rings): the turn left after
// matching eases off, the middle drifts to the cage's and the size grows geometrically.
class Rings {
public:
    // Boundary j, with s = j/rings, puts its middle s of the way from the frame's centre to the
    // cage's and turns its axes by the frame's turn times (1 - s). Each half-length grows as h *
    // (cageHalf/h)^s, so h = 10, cageHalf = 40 and rings = 2 give boundary 1 a half-length of 20.
    // Slot 0 stays unset because at() takes boundary 0 from the frame.
    Rings(const Span& cage, const Frame& f, int rings) : f_(f) {
        std::array<V3, 3> q;
        for (int k = 0; k < 3; ++k) h_[k] = length(f_.axes[k]), q[k] = f_.axes[k] / h_[k];
        // The turn's angle comes from the trace, clamped so rounding cannot push acos out of its
        // domain, and its axis from the off-diagonal differences.
        double angle = std::acos(std::clamp((q[0].x + q[1].y + q[2].z - 1) / 2, -1.0, 1.0));
        V3 axis{q[1].z - q[2].y, q[2].x - q[0].z, q[0].y - q[1].x};
        double len = length(axis);
        // With no turn the axis comes out zero; dividing by 1 keeps it zero rather than NaN.
        axis = axis / (len == 0 ? 1 : len);
        V3 cageMid = (cage.lo + cage.hi) / 2, cageHalf = (cage.hi - cage.lo) / 2;
        mid_.resize(rings);
        axes_.resize(rings);
        for (int j = 1; j < rings; ++j) {
            double s = double(j) / rings;
            mid_[j] = f_.c + (cageMid - f_.c) * s;
            for (int k = 0; k < 3; ++k) {
                V3 e;
                e[k] = 1;
                axes_[j][k] = turnAbout(e, axis, angle * (1 - s)) *
                              (h_[k] * std::pow(cageHalf[k] / h_[k], s));
            }
        }
    }

    const Frame& frame() const { return f_; }

    // Boundary j at t (0 to 1 along each level axis), j below the ring count.
    V3 at(int j, V3 t) const {
        if (j == 0) return f_.at(t);
        V3 p = mid_[j];
        // t = 0 and t = 1 reach minus and plus each half-axis about the middle, and the sum is
        // rounded with fixed().
        for (int k = 0; k < 3; ++k) p = p + axes_[j][k] * (2 * t[k] - 1);
        return {fixed(p.x), fixed(p.y), fixed(p.z)};
    }

private:
    const Frame& f_;
    V3 h_;
    std::vector<V3> mid_;
    std::vector<std::array<V3, 3>> axes_;
};

// Calls each(k, way, ring, corners) for every segment of a fill with this many rings, in
// order; stops when it returns false. Gives whether it went through all of them.
template <class Each>
bool forEachWedge(const Span& cage, const AxisCuts& cuts, const Rings& rings, int count,
                  Each each) {
    for (int k = 0; k < 3; ++k) {
        const int m = k == 0 ? 1 : 0, o = k == 2 ? 1 : 2;
        const double lenM = cage.hi[m] - cage.lo[m], lenO = cage.hi[o] - cage.lo[o];
        for (int way : {-1, 1}) {
            const double face = way < 0 ? cage.lo[k] : cage.hi[k];
            for (std::size_t a = 0; a + 1 < cuts[m].size(); ++a)
                for (std::size_t e = 0; e + 1 < cuts[o].size(); ++e)
                    for (int ring = 0; ring < count; ++ring) {
                        std::array<V3, 8> pts;
                        for (int c = 0; c < 8; ++c) {
                            // far picks the corner's end along k that lies toward the cage face:
                            // the high end going up and the low end going down. Each wedge so
                            // spans boundary ring to ring + 1.
                            const bool far = (CORNER[c][k] == 1) == (way > 0);
                            const int b = ring + (far ? 1 : 0);
                            const double mv = cuts[m][a + CORNER[c][m]];
                            const double ov = cuts[o][e + CORNER[c][o]];
                            V3 p;
                            // The outermost boundary is the cage face, taking the cut values as
                            // they are; inner boundaries take them as fractions of the cage's span
                            // on m and o.
                            if (b == count) {
                                p[k] = face, p[m] = mv, p[o] = ov;
                            } else {
                                V3 t;
                                t[k] = way > 0 ? 1 : 0;
                                t[m] = (mv - cage.lo[m]) / lenM;
                                t[o] = (ov - cage.lo[o]) / lenO;
                                p = rings.at(b, t);
                            }
                            pts[c] = p;
                        }
                        if (!each(k, way, ring, pts)) return false;
                    }
        }
    }
    return true;
}

bool allConvex(const Span& cage, const AxisCuts& cuts, const Rings& rings, int count) {
    return forEachWedge(cage, cuts, rings, count, [](int, int, int, const std::array<V3, 8>& pts) {
        return convex(pts, LEAST);
    });
}

Segments build(const Span& cage, const RoomRef& room, const AxisCuts& cuts, const RoomRef& solid,
               const Rings& rings, int count) {
    Segments out;
    const Frame& f = rings.frame();
    const Measure own = [&f](V3 p) { return f.local(p); };
    forEachWedge(
        cage, cuts, rings, count, [&](int k, int way, int ring, const std::array<V3, 8>& pts) {
            // Only the innermost ring touches the solid, so only its wedges name an inner side,
            // the one facing against way; -1 marks none.
            const int inner = ring == 0 ? sideFacing(k, -way) : -1;
            out.push_back(wedgeSegment(pts, room, solid, inner, std::nullopt, own));
            return true;
        });
    return out;
}

}  // namespace

std::optional<int> fewestRings(const Span& cage, const AxisCuts& cuts, const Room& solid,
                               int most) {
    // Cells lie between consecutive cuts, so each axis needs two. Counts are tried from 1 up to
    // most; none passing, or most below 1, gives nullopt.
    if (!real(solid)) return std::nullopt;
    for (const auto& c : cuts)
        if (c.size() < 2) return std::nullopt;
    const Frame f = frameOf(solid);
    for (int count = 1; count <= most; ++count)
        if (allConvex(cage, cuts, Rings(cage, f, count), count)) return count;
    return std::nullopt;
}

std::optional<Segments> wedges(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                               const RoomRef& solid, bool anyway, int most) {
    if (!solid || !real(*solid) || most < 1) return std::nullopt;
    for (const auto& c : cuts)
        if (c.size() < 2) return std::nullopt;
    const Frame f = frameOf(*solid);
    for (int count = 1; count <= most; ++count) {
        Rings rings(cage, f, count);
        // With anyway set, the last count is built even when its wedges fail the test, so the
        // segments may then not all be convex.
        if (allConvex(cage, cuts, rings, count) || (anyway && count == most))
            return build(cage, room, cuts, solid, rings, count);
    }
    return std::nullopt;
}

}  // namespace cubrik
