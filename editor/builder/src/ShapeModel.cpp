#include "cubrik/builder/ShapeModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double TAU = 2 * PI;
constexpr double NEAR_MIDDLE = 1e-12;
// Angles closer than this are the same distance from a box corner (a tie).
constexpr double SAME_ANGLE = 1e-9;

// An angle taken round into 0 to 2 pi.
double round2pi(double a) {
    double r = std::fmod(a, TAU);
    if (r < 0) r += TAU;
    return r >= TAU ? 0 : r;
}

// How far apart two angles are, either way round.
double gap(double a, double b) {
    double d = std::fabs(round2pi(a) - round2pi(b));
    return std::min(d, TAU - d);
}

double sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

void addOnce(std::vector<double>& cuts, double u) {
    if (std::find(cuts.begin(), cuts.end(), u) == cuts.end()) cuts.push_back(u);
}

}  // namespace

ShapeModel::ShapeModel(Shape kind, int sides, int axis)
    : kind_(kind == Shape::Polygon ? Shape::Cylinder : kind), n_(sides), a_(axis) {
    b_ = a_ == 0 ? 1 : 0;
    c_ = a_ == 2 ? 1 : 2;
    if (kind_ == Shape::Sphere)
        makeSphere();
    else
        makeSection();
}

void ShapeModel::makeSphere() {
    // A cube's faces divided in equal angles each way.
    int per = std::max(1, static_cast<int>(roundHalfUp(n_ / 4.0)));
    for (int i = 1; i < per; ++i) {
        double u = std::tan(-PI / 4 + i * PI / (2 * per));
        for (auto& axisCuts : cuts_) axisCuts.push_back(u);
    }
}

void ShapeModel::makeSection() {
    // The first corner lies on the diagonal, so a box corner can go straight to it.
    double widest = 0;
    for (int k = 0; k < n_; ++k) {
        double angle = round2pi(PI / 4 + TAU * k / n_);
        corner_.push_back(angle);
        widest = std::max(widest, std::max(std::fabs(std::cos(angle)), std::fabs(std::sin(angle))));
    }
    fit_ = 1 / widest;
    apothem_ = fit_ * std::cos(PI / n_);
    addAnchors();
    addSectionCuts();
}

// Each box corner goes to the polygon corner nearest it, so that no segment gets a corner
// flat along a polygon edge. Among corners equally near, the lowest-numbered one that no earlier
// box corner took: deciding such ties by rounding noise would turn the polygon round by chance.
void ShapeModel::addAnchors() {
    std::vector<bool> taken(n_, false);
    for (int q = 0; q < 4; ++q) {
        double box = PI / 4 + q * PI / 2;
        double nearest = std::numeric_limits<double>::infinity();
        for (double angle : corner_) nearest = std::min(nearest, gap(angle, box));
        for (int k = 0; k < n_; ++k) {
            if (taken[k] || gap(corner_[k], box) > nearest + SAME_ANGLE) continue;
            taken[k] = true;
            byBox_.push_back({box, corner_[k]});
            break;
        }
    }
    for (const Anchor& an : byBox_) byPolygon_.push_back({an.to, an.from});
    auto byFrom = [](const Anchor& l, const Anchor& r) { return l.from < r.from; };
    std::stable_sort(byBox_.begin(), byBox_.end(), byFrom);
    std::stable_sort(byPolygon_.begin(), byPolygon_.end(), byFrom);
}

// A polygon corner that is not at a box corner needs the box cut where it lands on a face.
void ShapeModel::addSectionCuts() {
    for (double angle : corner_) {
        double psi = toBox(angle);
        double cs = std::cos(psi), sn = std::sin(psi);
        bool acrossB = std::fabs(cs) >= std::fabs(sn);  // on a face square to axis b
        double u = acrossB ? sn / std::fabs(cs) : cs / std::fabs(sn);
        if (std::fabs(u) >= 1 - 1e-9) continue;  // a box corner
        addOnce(cuts_[acrossB ? c_ : b_], roundHalfUp(u * 1e9) / 1e9);
    }
}

// Angles between anchors are spread evenly on the other side.
double ShapeModel::spread(const std::vector<Anchor>& anchors, double angle) {
    angle = round2pi(angle);
    std::size_t i = anchors.size() - 1;
    for (std::size_t k = 0; k < anchors.size(); ++k)
        if (anchors[k].from <= angle) i = k;
    std::size_t j = (i + 1) % anchors.size();
    double from = round2pi(anchors[j].from - anchors[i].from);
    double to = round2pi(anchors[j].to - anchors[i].to);
    if (from == 0) from = TAU;
    if (to == 0) to = TAU;
    double share = round2pi(angle - anchors[i].from) / from;
    return round2pi(anchors[i].to + share * to);
}

// The distance from the middle to the polygon's edge at angle phi.
double ShapeModel::edge(double phi) const {
    int k = static_cast<int>(std::floor(round2pi(phi - PI / 4) / (TAU / n_)));
    k = std::clamp(k, 0, n_ - 1);
    return apothem_ / std::cos(phi - (corner_[k] + PI / n_));
}

double ShapeModel::coneScale(double ua) const {
    return kind_ == Shape::Cone ? 1 - (1 - CONE_TOP) * (ua + 1) / 2 : 1;
}

V3 ShapeModel::map(V3 u) const {
    if (kind_ == Shape::Sphere) {
        double len = length(u);
        if (len < NEAR_MIDDLE) return u;
        double m = std::max({std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)});
        return u * (m / len);
    }
    double s = std::max(std::fabs(u[b_]), std::fabs(u[c_]));
    if (s < NEAR_MIDDLE) return u;
    double phi = toPolygon(std::atan2(u[c_], u[b_]));
    double radius = s * edge(phi) * coneScale(u[a_]);
    V3 out = u;
    out[b_] = std::cos(phi) * radius;
    out[c_] = std::sin(phi) * radius;
    return out;
}

V3 ShapeModel::onto(V3 u, bool flat) const {
    if (kind_ == Shape::Sphere) {
        double len = length(u);
        return len < NEAR_MIDDLE ? u : u / len;
    }
    double out = -std::numeric_limits<double>::infinity();
    for (double angle : corner_) {
        double w = angle + PI / n_;
        out = std::max(out, (u[b_] * std::cos(w) + u[c_] * std::sin(w)) / apothem_);
    }
    double taper = kind_ == Shape::Cone ? (1 - CONE_TOP) / 2 : 0;
    if (flat) {
        double room = 1 - taper * (u[a_] + 1);
        if (out <= room) return u;
        V3 r = u;
        r[b_] *= room / out;
        r[c_] *= room / out;
        return r;
    }
    constexpr double NEVER = std::numeric_limits<double>::infinity();
    double atEnd = std::fabs(u[a_]) > 1e-12 ? 1 / std::fabs(u[a_]) : NEVER;
    double divisor = out + taper * u[a_];
    double atSide = divisor > 1e-12 ? (1 - taper) / divisor : NEVER;
    double t = std::min(atEnd, atSide);
    return t == NEVER ? u : u * t;
}

std::vector<Rim> ShapeModel::rims() const {
    std::vector<Rim> out;
    if (kind_ == Shape::Sphere) return out;
    for (double end : {-1.0, 1.0}) {
        double size = fit_ * coneScale(end);
        for (double angle : corner_) {
            V3 at;
            at[a_] = end;
            at[b_] = std::cos(angle) * size;
            at[c_] = std::sin(angle) * size;
            out.push_back({at, 2 * size * std::sin(PI / n_)});
        }
    }
    return out;
}

RimPoint ShapeModel::rimAt(V3 u) const {
    if (kind_ == Shape::Sphere) return {};
    int side = 0;
    double most = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < n_; ++k) {
        double w = corner_[k] + PI / n_;
        double out = u[b_] * std::cos(w) + u[c_] * std::sin(w);
        if (out > most) most = out, side = k;
    }
    double size = fit_ * coneScale(u[a_]);
    double p0 = corner_[side], q0 = corner_[(side + 1) % n_];
    double pb = std::cos(p0) * size, pc = std::sin(p0) * size;
    double db = std::cos(q0) * size - pb, dc = std::sin(q0) * size - pc;
    double along = db * db + dc * dc;
    double t = along > 0 ? ((u[b_] - pb) * db + (u[c_] - pc) * dc) / along : 0;
    double w = corner_[side] + PI / n_;
    RimPoint r;
    r.t = std::clamp(t, 0.0, 1.0);
    r.inward[a_] = -sign(u[a_]);
    r.inward[b_] = -std::cos(w);
    r.inward[c_] = -std::sin(w);
    return r;
}

std::optional<ShapeModel> shapeOf(const Room& r) {
    if (!shaped(r)) return std::nullopt;
    return ShapeModel(r.shape, sidesOf(r), r.axis == 0 || r.axis == 2 ? r.axis : 1);
}

}  // namespace cubrik
