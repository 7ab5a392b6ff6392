// Where each cage corner comes in to the box: its inner point, placed on faces or walls, the
// outline's corners, edge corners taken in, and points onto a shape.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Radial.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/TextureCoords.h"
#include "cubrik/builder/turned/Margins.h"

namespace cubrik::radial {

// The point nearest u0 on every row (a normal and its value, own measure), as the least-norm
// correction; with two rows, kept inside the box along the line of solutions.
std::optional<V3> Radial::solveRows(const std::vector<std::pair<V3, double>>& rows, V3 u0) const {
    const int n = static_cast<int>(rows.size());
    if (n == 0 || n > 3) return std::nullopt;
    double a[3][4];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[i][j] = dot(rows[i].first, rows[j].first);
        a[i][3] = rows[i].second - dot(rows[i].first, u0);
    }
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[pivot][i])) pivot = r;
        if (std::fabs(a[pivot][i]) < 1e-9) return std::nullopt;
        if (pivot != i)
            for (int j = 0; j < 4; ++j) std::swap(a[i][j], a[pivot][j]);
        for (int r = 0; r < n; ++r) {
            if (r == i) continue;
            double f = a[r][i] / a[i][i];
            for (int j = i; j < 4; ++j) a[r][j] -= f * a[i][j];
        }
    }
    V3 u = u0;
    for (int i = 0; i < n; ++i) u = u + rows[i].first * (a[i][3] / a[i][i]);
    if (n == 2) {
        V3 line = unit(cross(rows[0].first, rows[1].first));
        double lo = -INF, hi = INF;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(line[k]) < 1e-12) {
                if (std::fabs(u[k]) > box_.h[k]) return std::nullopt;
                continue;
            }
            double t0 = (-box_.h[k] - u[k]) / line[k], t1 = (box_.h[k] - u[k]) / line[k];
            lo = std::max(lo, std::min(t0, t1));
            hi = std::min(hi, std::max(t0, t1));
        }
        if (lo > hi) return std::nullopt;
        double margin = std::min(2.0, (hi - lo) / 4);
        u = u + line * std::clamp(0.0, lo + margin, hi - margin);
    }
    for (int k = 0; k < 3; ++k)
        if (std::fabs(u[k]) > box_.h[k] + 1e-6) return std::nullopt;
    return u;
}

// The corner's inner point moved onto the faces given and the walls it is on.
std::optional<V3> Radial::placeOnFaces(const CageCorner& c, const std::vector<int>& faces) const {
    std::vector<std::pair<V3, double>> rows;
    for (int f : faces) {
        V3 e;
        e[f / 2] = 1;
        rows.push_back({e, f % 2 ? box_.h[f / 2] : -box_.h[f / 2]});
    }
    for (int w : c.walls) {
        const Wall& wall = ws_.walls[w];
        V3 normal{box_.q[0][wall.axis], box_.q[1][wall.axis], box_.q[2][wall.axis]};
        rows.push_back({normal, wall.at - box_.f.c[wall.axis]});
    }
    auto u = solveRows(rows, c.u);
    if (!u || taken_.contains(pointKey(levelOnWalls(c, *u)))) return std::nullopt;
    return u;
}

// Where each cage corner comes in to the box, and the axes it is held on there.
bool Radial::innerPoints() {
    for (CageCorner& c : corners_) {
        if (!c.walls.empty()) {
            Leave out = leave(box_.h, c.s, c.d);
            c.u = out.face < 0 ? c.s : c.s + c.d * out.t;
            if (shaped_) {
                // On a footing the start may stand off the solid: out to the cage corner.
                const bool footing = std::any_of(c.walls.begin(), c.walls.end(), [&](int w) {
                    return ws_.lift[static_cast<std::size_t>(w)] > 0;
                });
                V3 in = c.s, past = footing ? box_.own(c.p) : c.u;
                for (int i = 0; i < SURFACE_HALVINGS; ++i) {
                    V3 mid = (in + past) / 2;
                    (depth_(ws_.lifted(box_.level(mid), c.walls)) <= 1 ? in : past) = mid;
                }
                c.u = in;
            } else if (opt_.flat) {
                auto placed = placeOnFaces(c, c.faces);
                if (!placed && c.faces.size() > 1) {
                    double nearest = INF;
                    for (int f : c.faces) {
                        auto one = placeOnFaces(c, {f});
                        if (one && length(*one - c.u) < nearest)
                            nearest = length(*one - c.u), placed = one;
                    }
                }
                if (placed) c.u = *placed;
            }
        } else if (shaped_ && std::none_of(c.faces.begin(), c.faces.end(),
                                           [&](int f) { return f / 2 == endAxis_; })) {
            double t = INF;
            for (int k = 0; k < 3; ++k)
                if (k != endAxis_ && std::fabs(c.d[k]) > 1e-12)
                    t = std::min(t, ((c.d[k] > 0 ? 1 : -1) * box_.h[k] - c.s[k]) / c.d[k]);
            if (t == INF) t = 0;
            c.u = c.s + c.d * t;
            if (endAxis_ >= 0)
                c.u[endAxis_] = std::clamp(c.u[endAxis_], -box_.h[endAxis_], box_.h[endAxis_]);
        } else {
            Held pin{};
            // A corner whose pieces look at both sides of the box (on its long middle, beyond
            // an end) has no place, unless asked to go where its own line leaves the box.
            std::array<int, 3> seenOn{};
            for (int f : c.faces) seenOn[f / 2] |= 1 << (f % 2);
            const bool bothSides = std::find(seenOn.begin(), seenOn.end(), 3) != seenOn.end();
            const int own = bothSides ? leave(box_.h, c.s, c.d).face : -1;
            if (bothSides && (!opt_.ownWay || own < 0)) {
                sawBothSides_ = true;
                return false;
            }
            for (int f : c.faces) {
                int k = f / 2, way = f % 2 ? 1 : -1;
                if (seenOn[k] != 3) pin[k] = way;
            }
            if (bothSides) pin[own / 2] = own % 2 ? 1 : -1;
            double num = 0, den = 0;
            for (int k = 0; k < 3; ++k)
                if (pin[k] != 0) {
                    num += c.d[k] * (pin[k] * box_.h[k] - c.s[k]);
                    den += c.d[k] * c.d[k];
                }
            const double t = den > 1e-12 ? num / den : 0;
            for (int k = 0; k < 3; ++k) {
                if (pin[k] != 0) {
                    c.u[k] = pin[k] * box_.h[k];
                } else {
                    double lim = box_.h[k] - box_.inset(k);
                    c.u[k] = std::clamp(c.s[k] + c.d[k] * t, -lim, lim);
                }
            }
            c.held = pin;
        }
        taken_.insert(pointKey(levelOnWalls(c, c.u)));
    }
    return true;
}

// Every corner of the box's outline on a wall keeps a corner of the fill: the nearest on-wall
// corner not yet used goes there.
void Radial::outline() {
    if (!opt_.outlined || ws_.outline.empty() || shaped_) return;
    std::vector<bool> used(corners_.size());
    for (V3 q : ws_.outline) {
        bool kept = false;
        for (const CageCorner& c : corners_)
            if (!c.walls.empty() && length(box_.level(c.u) - q) <= 1e-3) kept = true;
        if (kept) continue;
        int chosen = -1;
        double best = -INF;
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            const CageCorner& c = corners_[i];
            if (c.walls.empty() || used[i]) continue;
            double close = dot(unit(c.p - c.start), unit(q - c.start));
            if (chosen < 0 || close > best) chosen = static_cast<int>(i), best = close;
        }
        if (chosen < 0) continue;
        used[chosen] = true;
        corners_[chosen].u = box_.own(q);
    }
}

// Corners on an edge of the box go in a little, most at the edge's middle, so that no three
// corners along it lie in a line.
void Radial::takeEdgesIn() {
    if (shaped_) return;
    for (CageCorner& c : corners_) {
        if (heldCount(c.held) != 2) continue;
        int free = c.held[0] == 0 ? 0 : c.held[1] == 0 ? 1 : 2;
        double depth = sinkAlong((c.u[free] + box_.h[free]) / (2 * box_.h[free]));
        for (int k = 0; k < 3; ++k)
            if (c.held[k] != 0) c.u[k] = c.held[k] * (box_.h[k] - depth);
    }
}

// Inner points of a shaped solid go onto the shape; the shape's rim corners each take the
// nearest point on their rim, and points on a rim go a little way in from it.
void Radial::ontoShape() {
    if (!shaped_) {
        for (CageCorner& c : corners_) c.inner = levelOnWalls(c, c.u);
        return;
    }
    const ShapeModel& shape = *box_.f.shape;
    for (CageCorner& c : corners_) {
        if (!c.walls.empty()) continue;
        V3 v = box_.shapeMeasure(c.u);
        const bool flatEnd = endAxis_ >= 0 && c.held[endAxis_] != 0;
        c.rimU = shape.onto(v, flatEnd);
        c.onRim = flatEnd && !(c.rimU == v);
    }
    std::vector<bool> took(corners_.size());
    for (const Rim& rim : shape.rims()) {
        int nearest = -1;
        double best = INF;
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            const CageCorner& c = corners_[i];
            if (!c.onRim || took[i]) continue;
            double dist = length(c.rimU - rim.at);
            if (dist < best) best = dist, nearest = static_cast<int>(i);
        }
        if (nearest >= 0 && best <= RIM_REACH * rim.piece) {
            took[nearest] = true;
            corners_[nearest].rimU = rim.at;
        }
    }
    for (CageCorner& c : corners_) {
        if (!c.walls.empty()) {
            c.inner = levelOnWalls(c, c.u);
            continue;
        }
        V3 p = box_.fromShapeMeasure(c.rimU);
        V3 onRim{fixed(p.x), fixed(p.y), fixed(p.z)};
        if (!c.onRim) {
            c.inner = onRim;
            continue;
        }
        RimPoint at = shape.rimAt(c.rimU);
        const double depth = sinkAlong(at.t);
        V3 in = box_.fromShapeMeasure(at.inward) - box_.f.c;
        p = p + unit(in) * depth;
        c.inner = {fixed(p.x), fixed(p.y), fixed(p.z)};
        if (depth > 1e-6) rimExact_[pointKey(c.inner)] = onRim;
    }
}

}  // namespace cubrik::radial
