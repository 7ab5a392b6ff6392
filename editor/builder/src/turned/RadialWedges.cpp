#include "cubrik/builder/turned/RadialWedges.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Radial.h"
#include "Wedge.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/TextureCoords.h"
#include "cubrik/builder/turned/Margins.h"

namespace cubrik {
namespace radial {

// Whether p lies on a wall the solid only touches, square to level axis k (the own measure's
// axis k is the own axis matched to it).
bool Radial::onTouchedWall(V3 p, int k) const {
    for (const Wall& w : ws_.walls)
        if (w.touches && w.axis == k && p[k] == w.at) return true;
    return false;
}

bool Radial::startsTooNearSurface() const {
    if (ws_.walls.empty()) return false;
    std::vector<V3> starts{ws_.o};
    if (ws_.ends) starts = {(*ws_.ends)[0], (*ws_.ends)[1]};
    for (V3 p : starts) {
        if (shaped_) {
            // On a footing (or a wall it touches) the start lies on the solid's surface by
            // design: only its place along the wall counts.
            std::vector<int> on;
            for (std::size_t w = 0; w < ws_.walls.size(); ++w)
                if (p[ws_.walls[w].axis] == ws_.walls[w].at) on.push_back(static_cast<int>(w));
            V3 q = ws_.lifted(p, on);
            for (int w : on)
                if (ws_.lift[static_cast<std::size_t>(w)] > 0) q[ws_.walls[w].axis] = box_.f.c[ws_.walls[w].axis];
            if (depth_(q) > SHAPE_START_DEPTH) return true;
            continue;
        }
        // A start on a face the solid lies on is on its surface by design: only its place
        // across that face counts.
        V3 u = box_.own(p);
        for (int k = 0; k < 3; ++k)
            if (box_.h[k] - std::fabs(u[k]) < BOX_START_INSET && !onTouchedWall(p, k)) return true;
    }
    return false;
}

bool Radial::isWall(int k, int way) const {
    return std::any_of(ws_.walls.begin(), ws_.walls.end(),
                       [&](const Wall& w) { return w.axis == k && w.dir == way; });
}

// The face by which the line from p's start through p leaves the box.
int Radial::seen(V3 p) const {
    V3 s = box_.own(ws_.startAt(p));
    return leave(box_.h, s, box_.own(p) - s).face;
}

int Radial::cornerOf(V3 p) {
    auto [it, added] = cornerAt_.try_emplace(pointKey(p), static_cast<int>(corners_.size()));
    if (added) {
        CageCorner c;
        c.p = p;
        c.start = ws_.startAt(p);
        c.s = box_.own(c.start);
        c.d = box_.own(p) - c.s;
        for (std::size_t w = 0; w < ws_.walls.size(); ++w)
            if (p[ws_.walls[w].axis] == ws_.walls[w].at) c.walls.push_back(static_cast<int>(w));
        corners_.push_back(std::move(c));
    }
    return it->second;
}

// Each piece of the faces that are not walls, the face of the box its group looks at, and what
// each cage corner sees.
bool Radial::makePieces() {
    for (int k = 0; k < 3; ++k) {
        const int m = k == 0 ? 1 : 0, o = k == 2 ? 1 : 2;
        const std::size_t nm = cuts_[m].size() - 1, no = cuts_[o].size() - 1;
        for (int way : {-1, 1}) {
            if (isWall(k, way)) continue;
            const double face = way < 0 ? cage_.lo[k] : cage_.hi[k];
            for (std::size_t a = 0; a < nm; ++a)
                for (std::size_t e = 0; e < no; ++e) {
                    const std::size_t ga = a / opt_.pair[0] * opt_.pair[0];
                    const std::size_t ge = e / opt_.pair[1] * opt_.pair[1];
                    V3 mid;
                    mid[k] = face;
                    mid[m] = (cuts_[m][ga] + cuts_[m][std::min(ga + opt_.pair[0], nm)]) / 2;
                    mid[o] = (cuts_[o][ge] + cuts_[o][std::min(ge + opt_.pair[1], no)]) / 2;
                    Piece piece{k, way, seen(mid), {}};
                    if (piece.face < 0) return false;
                    for (int c = 0; c < 4; ++c) {
                        V3 p;
                        p[k] = face;
                        p[m] = cuts_[m][a + (c & 1)];
                        p[o] = cuts_[o][e + (c >> 1)];
                        piece.corners[c] = cornerOf(p);
                        auto& faces = corners_[piece.corners[c]].faces;
                        if (std::find(faces.begin(), faces.end(), piece.face) == faces.end())
                            faces.push_back(piece.face);
                    }
                    pieces_.push_back(piece);
                }
        }
    }
    return true;
}

namespace {

// The box corner three faces meet at, as a bit per axis (set: the high face); -1 when two of
// them lie on one axis or there are not three.
int boxCornerOf(const std::vector<int>& faces) {
    if (faces.size() != 3) return -1;
    int axes = 0, bits = 0;
    for (int f : faces) {
        if (axes >> (f / 2) & 1) return -1;
        axes |= 1 << (f / 2);
        bits |= (f % 2) << (f / 2);
    }
    return bits;
}

V3 boxCornerDir(const V3& h, int bits) {
    return {bits & 1 ? h.x : -h.x, bits & 2 ? h.y : -h.y, bits & 4 ? h.z : -h.z};
}

}  // namespace

// Of the cage corners that see the same three faces, only the closest goes to the box corner
// they meet at; the others let go of the face they lean to least and go to an edge.
void Radial::oneCornerPerBoxCorner() {
    std::array<int, 8> owner;
    std::array<double, 8> best;
    owner.fill(-1);
    best.fill(-INF);
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        const CageCorner& c = corners_[i];
        int bits = boxCornerOf(c.faces);
        if (bits < 0) continue;
        double close = cosine(c.d, boxCornerDir(box_.h, bits));
        if (owner[bits] < 0 || close > best[bits])
            owner[bits] = static_cast<int>(i), best[bits] = close;
    }
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        CageCorner& c = corners_[i];
        int bits = boxCornerOf(c.faces);
        if (bits < 0 || owner[bits] == static_cast<int>(i)) continue;
        std::size_t least = 0;
        double lean = INF;
        for (std::size_t f = 0; f < c.faces.size(); ++f) {
            int k = c.faces[f] / 2;
            double l = std::fabs(c.d[k]) / box_.h[k];
            if (l < lean) lean = l, least = f;
        }
        c.faces.erase(c.faces.begin() + static_cast<std::ptrdiff_t>(least));
    }
}

// Through a wall, every corner of the box in the space gets a cage corner: the one on its
// nearest edge runs on to it.
void Radial::wholeCorners() {
    if (!opt_.whole || ws_.walls.empty() || shaped_) return;
    const auto boxCorners = box_.f.corners();
    for (int n = 0; n < 8; ++n) {
        const V3 corner = boxCorners[n];
        bool past = std::any_of(ws_.walls.begin(), ws_.walls.end(), [&](const Wall& w) {
            return (corner[w.axis] - w.at) * w.dir >= 0;
        });
        if (past) continue;
        std::array<int, 3> three{n & 1, 2 + (n >> 1 & 1), 4 + (n >> 2 & 1)};
        auto isOfThree = [&](int f) {
            return std::find(three.begin(), three.end(), f) != three.end();
        };
        bool seenAll = std::any_of(corners_.begin(), corners_.end(), [&](const CageCorner& c) {
            return c.faces.size() == 3 && std::all_of(c.faces.begin(), c.faces.end(), isOfThree);
        });
        if (seenAll) continue;
        V3 s = box_.own(ws_.startAt(corner));
        V3 line = box_.own(corner) - s;
        int chosen = -1;
        double best = -INF;
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            const CageCorner& c = corners_[i];
            // Only a corner on an edge of exactly those faces: one that also sees another face
            // would then see opposite faces, and the whole fill would be lost.
            if (!c.walls.empty() || c.faces.size() != 2) continue;
            if (!std::all_of(c.faces.begin(), c.faces.end(), isOfThree)) continue;
            double close = cosine(c.d, line);
            if (chosen < 0 || close > best) chosen = static_cast<int>(i), best = close;
        }
        if (chosen < 0) continue;
        auto& faces = corners_[chosen].faces;
        for (int f : three)
            if (std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
    }
}

void Radial::findEndAxis() {
    if (!box_.f.shape || box_.f.shape->kind() == Shape::Sphere) return;
    const int a = box_.f.shape->axis();
    double most = -1;
    for (int k = 0; k < 3; ++k) {
        double v = std::fabs(box_.f.turn[k][a]);
        if (v > most) most = v, endAxis_ = k;
    }
}

// Cage corners against rock slide along their cage faces to where their line out meets them.
void Radial::outerPoints() {
    for (CageCorner& c : corners_) {
        c.outer = c.p;
        Held faces{};
        int onFaces = 0;
        for (int k = 0; k < 3; ++k) {
            faces[k] = c.p[k] == cage_.lo[k] ? -1 : c.p[k] == cage_.hi[k] ? 1 : 0;
            onFaces += faces[k] != 0;
        }
        if (onFaces == 3 || !opt_.open || opt_.open(c.p)) continue;
        V3 along = c.inner - c.start;
        double num = 0, den = 0;
        for (int k = 0; k < 3; ++k)
            if (faces[k] != 0) num += along[k] * (c.p[k] - c.start[k]), den += along[k] * along[k];
        if (den <= 1e-12) continue;
        const double t = num / den;
        if (!(t > 0)) continue;
        for (int k = 0; k < 3; ++k) {
            if (faces[k] != 0) continue;
            double m = std::min(1.0, (cage_.hi[k] - cage_.lo[k]) / 8);
            c.outer[k] = fixed(std::clamp(c.start[k] + along[k] * t, cage_.lo[k] + m,
                                          std::max(cage_.lo[k] + m, cage_.hi[k] - m)));
        }
        c.outerMoved = true;
    }
}

// The layers between inner and outer points, each further out by the same factor.
void Radial::ringBoundaries() {
    const int rings = opt_.rings;
    for (CageCorner& c : corners_) {
        c.rings.assign(rings + 1, c.inner);
        c.rings[rings] = c.outer;
        const double grow = length(c.outer - c.start) / std::max(length(c.inner - c.start), 1e-9);
        for (int j = 1; j < rings; ++j) {
            const double s = double(j) / rings;
            const double share =
                std::fabs(grow - 1) < 1e-9 ? s : (std::pow(grow, s) - 1) / (grow - 1);
            V3 p = c.inner + (c.outer - c.inner) * share;
            c.rings[j] = {fixed(p.x), fixed(p.y), fixed(p.z)};
        }
    }
}

RadialFill Radial::segments() {
    RadialFill fill;
    const Frame& f = box_.f;
    const Measure own = [&f](V3 p) { return f.local(p); };
    const int rings = opt_.rings;
    fill.segs.reserve(pieces_.size() * rings);
    for (const Piece& piece : pieces_) {
        const int k = piece.k, m = k == 0 ? 1 : 0, o = k == 2 ? 1 : 2;
        for (int ring = 0; ring < rings; ++ring) {
            std::array<V3, 8> pts;
            for (int c = 0; c < 8; ++c) {
                const bool far = (CORNER[c][k] == 1) == (piece.way > 0);
                const CageCorner& at = corners_[piece.corners[CORNER[c][m] + 2 * CORNER[c][o]]];
                pts[c] = at.rings[ring + (far ? 1 : 0)];
            }
            const int inner = ring == 0 ? sideFacing(k, -piece.way) : -1;
            SegmentBox s = wedgeSegment(pts, room_, solid_, inner,
                                        sideFacing(piece.face / 2, piece.face % 2 ? -1 : 1), own);
            fill.segs.push_back(std::move(s));
        }
    }
    return fill;
}

std::optional<RadialFill> Radial::run() {
    shaped_ = bool(box_.f.shape);
    if (ws_.stuck || startsTooNearSurface() || opt_.rings < 1) return std::nullopt;
    if (opt_.pair[0] < 1 || opt_.pair[1] < 1) return std::nullopt;
    for (const auto& c : cuts_)
        if (c.size() < 2) return std::nullopt;
    if (!makePieces()) return std::nullopt;
    oneCornerPerBoxCorner();
    wholeCorners();
    findEndAxis();
    if (!innerPoints()) return std::nullopt;
    outline();
    takeEdgesIn();
    ontoShape();
    outerPoints();
    ringBoundaries();
    RadialFill fill = segments();

    auto rules = std::make_shared<FillRules>(box_, cage_, shaped_);
    PointKeys moved;
    for (const CageCorner& c : corners_) {
        if (c.outerMoved) {
            PointKey key = pointKey(c.outer);
            moved.insert(key);
            rules->onCage[key] = rules->cageFacesOf(c.p);
        }
        const PointKey inner = pointKey(c.inner);
        if (shaped_ || heldCount(c.held) == 3) fill.pinned.insert(inner);
        if (heldCount(c.held) > 0) rules->onBox[inner] = c.held;
    }
    rules->rims = std::move(rimExact_);
    for (const SegmentBox& s : fill.segs)
        for (const V3& p : *s.pts) {
            bool onPlane = false;
            for (int k = 0; k < 3; ++k)
                onPlane = onPlane || p[k] == cage_.lo[k] || p[k] == cage_.hi[k];
            const PointKey key = pointKey(p);
            if (onPlane && !moved.contains(key)) fill.pinned.insert(key);
        }
    applyRules(fill, rules);
    return fill;
}

}  // namespace radial

std::optional<RadialFill> radialWedges(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                                       const RoomRef& solid, const RadialOptions& options,
                                       bool* sawBothSides) {
    if (!solid || !real(*solid)) return std::nullopt;
    radial::Radial fill(cage, room, cuts, solid, options);
    auto out = fill.run();
    if (sawBothSides) *sawBothSides = fill.sawBothSides();
    return out;
}

}  // namespace cubrik
