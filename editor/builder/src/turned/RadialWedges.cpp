#include "cubrik/builder/turned/RadialWedges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "OwnBox.h"
#include "RadialRules.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/SolidMeasure.h"
#include "cubrik/builder/TextureCoords.h"
#include "cubrik/builder/WallStart.h"
#include "cubrik/builder/turned/Margins.h"

namespace cubrik {
namespace {

using radial::FillRules;
using radial::Held;
using radial::OwnBox;

constexpr double INF = std::numeric_limits<double>::infinity();
// Starts through a wall must lie this far inside the solid.
constexpr double SHAPE_START_DEPTH = 0.85;
constexpr double BOX_START_INSET = 0.5;
// Halvings of the stretch that brings a point on a wall in to a shape's surface.
constexpr int SURFACE_HALVINGS = 40;
// A rim corner takes an on-rim point within this share of the rim's piece length.
constexpr double RIM_REACH = 0.4;

struct Leave {
    double t = INF;
    int face = -1;  // 2k low, 2k + 1 high; -1 when the line never leaves
};

// Where the line from s along d (own measure) first leaves the box, and by which face.
Leave leave(const V3& h, V3 s, V3 d) {
    Leave out;
    for (int k = 0; k < 3; ++k)
        for (int way : {-1, 1}) {
            if (d[k] * way <= 1e-12) continue;
            double t = (way * h[k] - s[k]) / d[k];
            if (t > 0 && t < out.t) out = {t, 2 * k + (way > 0 ? 1 : 0)};
        }
    return out;
}

double cosine(V3 a, V3 b) {
    double n = length(a) * length(b);
    return n > 0 ? dot(a, b) / n : -INF;
}

V3 unit(V3 a) {
    double n = length(a);
    return n > 0 ? a / n : a;
}

int sideFacing(int k, int way) {
    for (int s = 0; s < 6; ++s)
        if (SIDE_AXIS[s].axis == k && SIDE_AXIS[s].dir == way) return s;
    return 0;
}

// A piece of a cage face and the face of the box it looks at.
struct Piece {
    int k, way;
    int face;
    std::array<int, 4>
        corners;  // (low m, low o), (high m, low o), (low m, high o), (high m, high o)
};

struct CageCorner {
    V3 p;                    // on the cage
    V3 start;                // where its line starts (level)
    V3 s, d;                 // the line in own measure: from s along d to p
    std::vector<int> faces;  // faces of the box its pieces look at, in the order added
    std::vector<int> walls;  // walls it is on
    V3 u;                    // its inner point, own measure
    Held held{};             // the axes its inner point is held on, and to which face
    bool onRim = false;      // shaped: its inner point lies on an end's rim
    V3 rimU;                 // shaped: its inner point in the shape's measure
    V3 inner;                // its inner point in the level
    V3 outer;                // its outer point: itself, or moved along its cage faces
    bool outerMoved = false;
    std::vector<V3> rings;  // ring boundaries 0 (inner) to rings (outer)
};

int heldCount(const Held& h) { return (h[0] != 0) + (h[1] != 0) + (h[2] != 0); }

class Radial {
public:
    Radial(const Span& cage, const RoomRef& room, const AxisCuts& cuts, const RoomRef& solid,
           const RadialOptions& opt)
        : cage_(cage),
          room_(room),
          cuts_(cuts),
          solid_(solid),
          opt_(opt),
          box_(*solid),
          ws_(wallStart(cage, *solid)),
          depth_(shapeDepth(*solid)) {}

    std::optional<RadialFill> run();

private:
    bool startsTooNearSurface() const;
    bool isWall(int k, int way) const;
    int seen(V3 p) const;
    bool makePieces();
    void oneCornerPerBoxCorner();
    void wholeCorners();
    void findEndAxis();
    bool innerPoints();
    std::optional<V3> placeOnFaces(const CageCorner& c, const std::vector<int>& faces) const;
    std::optional<V3> solveRows(const std::vector<std::pair<V3, double>>& rows, V3 u0) const;
    void outline();
    void takeEdgesIn();
    void ontoShape();
    void outerPoints();
    void ringBoundaries();
    RadialFill segments();

    double shapeDepthOwn(V3 u) const { return depth_(box_.level(u)); }
    V3 levelOnWalls(const CageCorner& c, V3 u) const {
        V3 p = box_.fixedLevel(u);
        for (int w : c.walls) p[ws_.walls[w].axis] = ws_.walls[w].at;
        return p;
    }
    int cornerOf(V3 p);

    Span cage_;
    RoomRef room_;
    const AxisCuts& cuts_;
    RoomRef solid_;
    RadialOptions opt_;
    OwnBox box_;
    WallStart ws_;
    ShapeDepth depth_;
    bool shaped_ = false;
    int endAxis_ = -1;
    std::vector<Piece> pieces_;
    std::vector<CageCorner> corners_;
    std::unordered_map<PointKey, int, PointKeyHash> cornerAt_;
    PointKeys taken_;
    std::unordered_map<PointKey, V3, PointKeyHash> rimExact_;
};

bool Radial::startsTooNearSurface() const {
    if (ws_.walls.empty()) return false;
    std::vector<V3> starts{ws_.o};
    if (ws_.ends) starts = {(*ws_.ends)[0], (*ws_.ends)[1]};
    for (V3 p : starts) {
        if (shaped_) {
            if (depth_(p) > SHAPE_START_DEPTH) return true;
            continue;
        }
        V3 u = box_.own(p);
        for (int k = 0; k < 3; ++k)
            if (box_.h[k] - std::fabs(u[k]) < BOX_START_INSET) return true;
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
                V3 in = c.s, past = c.u;
                for (int i = 0; i < SURFACE_HALVINGS; ++i) {
                    V3 mid = (in + past) / 2;
                    (shapeDepthOwn(mid) <= 1 ? in : past) = mid;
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
            for (int f : c.faces) {
                int k = f / 2, way = f % 2 ? 1 : -1;
                if (pin[k] != 0 && pin[k] != way) return false;
                pin[k] = way;
            }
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
            SegmentBox s;
            std::array<V3, 8> pts;
            for (int c = 0; c < 8; ++c) {
                const bool far = (CORNER[c][k] == 1) == (piece.way > 0);
                const CageCorner& at = corners_[piece.corners[CORNER[c][m] + 2 * CORNER[c][o]]];
                pts[c] = at.rings[ring + (far ? 1 : 0)];
            }
            s.lo = s.hi = pts[0];
            for (const V3& p : pts)
                for (int i = 0; i < 3; ++i)
                    s.lo[i] = std::min(s.lo[i], p[i]), s.hi[i] = std::max(s.hi[i], p[i]);
            s.room = room_;
            s.pts = pts;
            s.around = solid_;
            if (ring == 0) {
                InnerSide in;
                in.side = sideFacing(k, -piece.way);
                in.solid = solid_;
                in.look = sideFacing(piece.face / 2, piece.face % 2 ? -1 : 1);
                const auto& q = SIDE_CORNERS[in.side];
                in.uv = sideUVBy({pts[q[0]], pts[q[1]], pts[q[2]], pts[q[3]]}, *in.look, own);
                s.inner = in;
            }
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
    radial::applyRules(fill, rules);
    return fill;
}

}  // namespace

std::optional<RadialFill> radialWedges(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                                       const RoomRef& solid, const RadialOptions& options) {
    if (!solid || !real(*solid)) return std::nullopt;
    return Radial(cage, room, cuts, solid, options).run();
}

}  // namespace cubrik
