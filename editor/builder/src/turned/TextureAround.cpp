#include "cubrik/builder/turned/TextureAround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Frame.h"

namespace cubrik {
namespace {

// How far from a face a corner may be and still count as on it.
constexpr double ON = 1;
// Mappings agree to within this many tiles.
constexpr double AGREE = 1e-3;

using Uv = std::array<double, 2>;

Uv operator-(Uv a, Uv b) { return {a[0] - b[0], a[1] - b[1]}; }
Uv operator+(Uv a, Uv b) { return {a[0] + b[0], a[1] + b[1]}; }
bool near(Uv a, Uv b) { return std::fabs(a[0] - b[0]) <= AGREE && std::fabs(a[1] - b[1]) <= AGREE; }
Uv quarterTurns(Uv p, int turns) {
    for (int i = 0; i < turns; ++i) p = {-p[1], p[0]};
    return p;
}

double area(V3 a, V3 b, V3 c) { return length(cross(b - a, c - a)) / 2; }

// The box in its own measure; a face is named by the side that looks at it.
struct Faces {
    V3 h;

    int axis(int face) const { return SIDE_AXIS[face].axis; }
    // The face's plane on its axis.
    double plane(int face) const { return -SIDE_AXIS[face].dir * h[axis(face)]; }
    double inFrom(int face, V3 u) const {
        return h[axis(face)] + SIDE_AXIS[face].dir * u[axis(face)];
    }
    // Where a point lies on a face, in tiles from the face's corner.
    Uv place(int face, V3 u) const {
        const SideUv& lay = SIDE_UV[face];
        return {(u[lay.u.axis] * lay.u.dir + h[lay.u.axis]) / CELL,
                (u[lay.v.axis] * lay.v.dir + h[lay.v.axis]) / CELL};
    }
    // The face a point is on, leaving one axis out.
    int faceOn(V3 u, int ignore) const {
        int best = -1;
        double most = -1;
        for (int k = 0; k < 3; ++k) {
            if (k == ignore) continue;
            double v = std::fabs(u[k]) / h[k];
            if (v > most) most = v, best = k;
        }
        const int dir = u[best] < 0 ? 1 : -1;
        for (int s = 0; s < 6; ++s)
            if (SIDE_AXIS[s].axis == best && SIDE_AXIS[s].dir == dir) return s;
        return 0;
    }
    // The box edge between two faces on different axes, from its low end to its high end.
    std::array<V3, 2> edge(int a, int b) const {
        const int free = 3 - axis(a) - axis(b);
        std::array<V3, 2> ends;
        for (int e = 0; e < 2; ++e) {
            ends[e][axis(a)] = plane(a);
            ends[e][axis(b)] = plane(b);
            ends[e][free] = e == 0 ? -h[free] : h[free];
        }
        return ends;
    }
    // A point of face `from` turned up round its edge with face `onto` into onto's plane.
    V3 carry(V3 u, int from, int onto) const {
        const int kf = axis(from), ko = axis(onto);
        const double away = std::fabs(u[ko] - plane(onto));
        u[ko] = plane(onto);
        u[kf] += (plane(from) < 0 ? -1 : 1) * away;
        return u;
    }
};

struct Mapping {
    bool set = false;
    int turns = 0;
    Uv shift{0, 0};
};

// One side against the box, and how it lies over the box's faces.
struct Side {
    SegmentBox* seg;
    int look;
    std::array<V3, 4> u;
    std::array<bool, 4> off{};
    int other = -1;         // the face its first off corner is on; -1 when none is off
    std::vector<int> edge;  // places of its corners on both faces
    bool fold = false;
};

struct Link {
    int first, second;
    bool fold;
    double size;
    int order;
};

class Texturer {
public:
    Texturer(std::span<SegmentBox> segs, const Room& solid) : f_(frameOf(solid)) {
        for (int k = 0; k < 3; ++k) faces_.h[k] = length(f_.axes[k]);
        for (SegmentBox& s : segs) {
            if (!s.inner || !s.pts) continue;
            Side side{&s, s.inner->look.value_or(s.inner->side), {}, {}, -1, {}, false};
            for (int i = 0; i < 4; ++i) {
                side.u[i] = f_.local((*s.pts)[SIDE_CORNERS[s.inner->side][i]]);
                side.off[i] = faces_.inFrom(side.look, side.u[i]) > ON;
            }
            sides_.push_back(std::move(side));
        }
    }

    void run() {
        for (Side& s : sides_) overEdge(s);
        for (const Side& s : sides_)
            if (s.fold) addLink(s.look, s.other, true, foldSize(s));
        for (const Side& s : sides_) addMeetings(s);
        mapFaces();
        markPlain();
        for (Side& s : sides_) setUv(s);
    }

private:
    void overEdge(Side& s) {
        const int offCount = static_cast<int>(std::count(s.off.begin(), s.off.end(), true));
        if (offCount == 0) return;
        const int firstOff =
            static_cast<int>(std::find(s.off.begin(), s.off.end(), true) - s.off.begin());
        s.other = faces_.faceOn(s.u[firstOff], faces_.axis(s.look));
        for (int i = 0; i < 4; ++i)
            if (!s.off[i] && faces_.inFrom(s.other, s.u[i]) <= ON) s.edge.push_back(i);
        s.fold = offCount < 4 && s.edge.size() >= 2;
    }

    int firstOff(const Side& s) const {
        return static_cast<int>(std::find(s.off.begin(), s.off.end(), true) - s.off.begin());
    }

    // The side's own triangle (its corner off neither face, with the edge's ends) and the one
    // over the edge (with its first off corner).
    std::array<double, 2> triangles(const Side& s, bool ownOffEdge) const {
        const int a = s.edge.front(), b = s.edge.back();
        int own = a;
        for (int i = 0; i < 4; ++i) {
            if (s.off[i] || i == a || i == b) continue;
            if (ownOffEdge && std::find(s.edge.begin(), s.edge.end(), i) != s.edge.end()) continue;
            own = i;
            break;
        }
        return {area(s.u[a], s.u[b], s.u[own]), area(s.u[a], s.u[b], s.u[firstOff(s)])};
    }

    double foldSize(const Side& s) const {
        auto t = triangles(s, false);
        return std::min(t[0], t[1]);
    }

    void addLink(int first, int second, bool fold, double size) {
        const auto key = std::minmax(first, second);
        auto it = links_.find(key);
        if (it == links_.end()) {
            links_.emplace(key, Link{first, second, fold, size, static_cast<int>(links_.size())});
            return;
        }
        Link& l = it->second;
        if (l.fold == fold) {
            l.size += size;
        } else if (fold) {
            l = Link{first, second, true, size, l.order};
        }
    }

    void addMeetings(const Side& s) {
        for (int g = 0; g < 6; ++g) {
            if (faces_.axis(g) == faces_.axis(s.look)) continue;
            double along = 0;
            for (int i = 0; i < 4; ++i) {
                const V3 a = s.u[i], b = s.u[(i + 1) % 4];
                if (faces_.inFrom(s.look, a) <= ON && faces_.inFrom(s.look, b) <= ON &&
                    faces_.inFrom(g, a) <= ON && faces_.inFrom(g, b) <= ON)
                    along += length(b - a);
            }
            if (along > 1e-3) addLink(s.look, g, false, along / 2);
        }
    }

    Uv mapped(int face, V3 u) const {
        const Mapping& m = maps_[face];
        return quarterTurns(faces_.place(face, u), m.turns) + m.shift;
    }

    // Maps face n to meet mapped face m along their edge; false when no quarter turn does.
    bool meet(int m, int n) {
        const auto ends = faces_.edge(m, n);
        const Uv a0 = mapped(m, ends[0]), a1 = mapped(m, ends[1]);
        for (int turns = 0; turns < 4; ++turns) {
            const Uv b0 = quarterTurns(faces_.place(n, ends[0]), turns);
            const Uv b1 = quarterTurns(faces_.place(n, ends[1]), turns);
            if (!near(a1 - a0, b1 - b0)) continue;
            maps_[n] = {true, turns, a0 - b0};
            return true;
        }
        return false;
    }

    void mapFaces() {
        std::vector<Link> order;
        for (const auto& [key, l] : links_) order.push_back(l);
        std::sort(order.begin(), order.end(), [](const Link& a, const Link& b) {
            if (a.fold != b.fold) return a.fold;
            if (a.size != b.size) return a.size > b.size;
            return a.order < b.order;
        });
        for (const Link& start : order) {
            if (maps_[start.first].set) continue;
            maps_[start.first] = {true, 0, {0, 0}};
            for (bool found = true; found;) {
                found = false;
                for (const Link& l : order) {
                    const bool firstSet = maps_[l.first].set, secondSet = maps_[l.second].set;
                    if (firstSet == secondSet) continue;
                    if (firstSet ? meet(l.first, l.second) : meet(l.second, l.first)) {
                        found = true;
                        break;
                    }
                }
            }
        }
    }

    void markPlain() {
        auto level = [](int face) { return face == TOP || face == BOTTOM; };
        for (const Side& s : sides_) {
            if (!s.fold || level(s.look) == level(s.other)) continue;
            plain_[level(s.look) ? s.look : s.other] = true;
        }
        for (Side& s : sides_) s.seg->inner->plain = plain_[s.look];
    }

    // Where a side's corners, mapped as faces of one side, agree with the other face up to a
    // whole number of tiles: that number.
    std::optional<Uv> gapOf(const Side& s) const {
        std::optional<Uv> first;
        for (int i : s.edge) {
            Uv d = mapped(s.look, s.u[i]) - mapped(s.other, s.u[i]);
            if (!first) {
                first = d;
            } else if (!near(d, *first)) {
                return std::nullopt;
            }
        }
        if (!first) return std::nullopt;
        const Uv whole{std::round((*first)[0]), std::round((*first)[1])};
        if (!near(*first, whole)) return std::nullopt;
        return whole;
    }

    void setUv(Side& s) {
        std::array<Uv, 4> uv;
        if (s.other < 0) {
            for (int i = 0; i < 4; ++i) uv[i] = mapped(s.look, s.u[i]);
        } else {
            const auto gap = gapOf(s);
            bool flipped = false;
            if (!gap && !s.edge.empty()) {
                auto t = triangles(s, true);
                flipped = t[0] < t[1];
            }
            for (int i = 0; i < 4; ++i) {
                const V3 u = s.u[i];
                if (flipped) {
                    uv[i] = faces_.inFrom(s.other, u) <= ON
                                ? mapped(s.other, u)
                                : mapped(s.other, faces_.carry(u, s.look, s.other));
                } else if (faces_.inFrom(s.look, u) <= ON) {
                    uv[i] = mapped(s.look, u);
                } else if (gap) {
                    uv[i] = mapped(s.other, u) + *gap;
                } else {
                    uv[i] = mapped(s.look, faces_.carry(u, s.other, s.look));
                }
            }
        }
        double lu = uv[0][0], lv = uv[0][1];
        for (const Uv& p : uv) lu = std::min(lu, p[0]), lv = std::min(lv, p[1]);
        lu = std::floor(lu), lv = std::floor(lv);
        for (int i = 0; i < 4; ++i) s.seg->inner->uv[i] = {uv[i][0] - lu, uv[i][1] - lv};
    }

    Frame f_;
    Faces faces_;
    std::vector<Side> sides_;
    std::map<std::pair<int, int>, Link> links_;
    std::array<Mapping, 6> maps_{};
    std::array<bool, 6> plain_{};
};

}  // namespace

void textureAround(std::span<SegmentBox> segs, const Room& solid) {
    if (!real(solid)) return;
    Texturer(segs, solid).run();
}

}  // namespace cubrik
