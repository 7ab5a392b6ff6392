#include "cubrik/tools/TurnHandle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/ViewAxes.h"
#include "cubrik/tools/Handles.h"

namespace cubrik::tools {

namespace {

constexpr double DEG = std::numbers::pi / 180;
// Below this share of the ray along the ring's axis, the ring is nearly edge-on: the turn is
// read from the movement along the ring instead.
constexpr double FLAT_ENOUGH = 0.1;

V3 axisVector(int k) { return k == 0 ? V3{1, 0, 0} : k == 1 ? V3{0, 1, 0} : V3{0, 0, 1}; }

Ray inView(const Ray& r) { return {toView(r.origin), toView(r.dir)}; }

}  // namespace

Angles tidyAngles(Angles degrees) {
    for (double& a : degrees) {
        a = roundHalfUp(a * 10) / 10;
        if (a == 0) a = 0;  // minus zero too
    }
    return degrees;
}

Matrix3 viewTurn(const Angles& degrees) {
    return product(product(about(0, degrees[0]), about(1, degrees[1])), about(2, degrees[2]));
}

Angles anglesOf(const Matrix3& m) {
    double y = std::asin(std::clamp(m[0][2], -1.0, 1.0));
    double x, z;
    if (std::fabs(m[0][2]) < 0.9999999) {
        x = std::atan2(-m[1][2], m[2][2]);
        z = std::atan2(-m[0][1], m[0][0]);
    } else {
        x = std::atan2(m[2][1], m[1][1]);
        z = 0;
    }
    return {x / DEG, y / DEG, z / DEG};
}

std::optional<TurnDrag> TurnDrag::start(const Room& solid, int axis, const Ray& press) {
    if (!solid.solid || axis < 0 || axis > 2) return std::nullopt;
    const Ray ray = inView(press);
    const V3 middle = toView(middleOf(solid));
    const V3 e = axisVector(axis);
    Angles base = solid.rot.value_or(Angles{0, 0, 0});
    bool flat = std::fabs(dot(unit(ray.dir), e)) >= FLAT_ENOUGH;
    std::optional<V3> at;
    if (flat) at = planeHit(ray, middle, e);
    if (!at) {
        // Edge-on: the press point on the plane facing the camera through the middle.
        flat = false;
        at = planeHit(ray, middle, unit(ray.dir));
        if (!at) return std::nullopt;
    }
    V3 out = *at - middle;
    out = out - e * dot(out, e);
    double radius = length(out);
    V3 tangent;
    if (flat) {
        if (radius < 1e-9) return std::nullopt;  // the middle: no angle to read
    } else {
        // Seen edge-on, the ring reads the pointer's movement across it, square to its axis as
        // seen from the camera.
        tangent = unit(cross(e, unit(ray.dir) * -1.0));
    }
    return TurnDrag(base, axis, middle, *at, flat, tangent, std::max(radius, 1.0));
}

std::optional<V3> TurnDrag::pick(const Ray& viewRay) const {
    if (flat_) return planeHit(viewRay, middle_, axisVector(axis_));
    return planeHit(viewRay, press_, unit(viewRay.dir));
}

std::optional<double> TurnDrag::turned(const Ray& ray) const {
    auto at = pick(inView(ray));
    if (!at) return std::nullopt;
    const V3 e = axisVector(axis_);
    double degrees;
    if (flat_) {
        V3 from = press_ - middle_, to = *at - middle_;
        degrees = std::atan2(dot(cross(from, to), e), dot(from, to)) / DEG;
    } else {
        degrees = dot(*at - press_, tangent_) / radius_ / DEG;
    }
    if (!std::isfinite(degrees)) return std::nullopt;
    return TURN_SNAP * roundHalfUp(degrees / TURN_SNAP);
}

std::optional<Angles> TurnDrag::update(const Ray& ray, const Room& present) const {
    auto degrees = turned(ray);
    if (!degrees) return std::nullopt;
    Angles next = tidyAngles(anglesOf(product(about(axis_, *degrees), viewTurn(base_))));
    if (next == present.rot.value_or(Angles{0, 0, 0})) return std::nullopt;
    return next;
}

}  // namespace cubrik::tools
