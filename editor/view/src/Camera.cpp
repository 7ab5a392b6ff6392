/*
 * Camera maths for the edit view: the view and projection matrices, projecting points to pixels
 * and casting rays back from them, and the controls that move the camera (look, level, pan, orbit,
 * zoom, framing boxes, switching projection, setting a pose). Every control edits one shared
 * Camera value: `pos` and `quat` place it, `target` is kept ahead along its forward axis, and in
 * perspective `perspPos` follows `pos`. Most controls end with `level`, which keeps the camera's
 * right axis horizontal. `frameBoxes` backs `showView` and `frameKeepingDirection`, and it refines
 * its first guess with `fit`.
 */
#include "cubrik/view/Camera.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Projection.h"

namespace cubrik::view {

namespace {

// `fov` is the full angle in degrees, so this gives half of it in radians: a fov of 60 gives PI /
// 6.
double halfFov(const Camera& c) { return c.fov * PI / 360.0; }

}  // namespace

// A linear search of NAMED_VIEWS, giving null when no name matches.
const NamedView* namedView(std::string_view name) {
    for (const auto& v : NAMED_VIEWS)
        if (v.name == name) return &v;
    return nullptr;
}

Camera firstCamera() {
    Camera c;
    lookAt(c, c.target);
    level(c);
    return c;
}

// The rows are the camera's right, up and back axes, so the matrix turns world axes into the
// camera's. The last column, minus dot(axis, pos), brings the camera's position to the origin.
Mat4 viewMatrix(const Camera& c) {
    V3 r = rightOf(c.quat), u = upOf(c.quat), b = c.quat.rotate({0, 0, 1});
    Mat4 m;
    m.at(0, 0) = r.x, m.at(0, 1) = r.y, m.at(0, 2) = r.z, m.at(0, 3) = -dot(r, c.pos);
    m.at(1, 0) = u.x, m.at(1, 1) = u.y, m.at(1, 2) = u.z, m.at(1, 3) = -dot(u, c.pos);
    m.at(2, 0) = b.x, m.at(2, 1) = b.y, m.at(2, 2) = b.z, m.at(2, 3) = -dot(b, c.pos);
    return m;
}

// Orthographic: a half-height of orthoHalf / zoom and a depth of ±ORTHO_DEPTH about the camera.
// For example, orthoHalf 10, zoom 2 and aspect 1.5 give h 5 and w 7.5. The perspective far plane
// is never nearer than FAR.
Mat4 projectionMatrix(const Camera& c, double aspect) {
    Mat4 p;
    if (c.ortho) {
        double h = c.orthoHalf / c.zoom, w = h * aspect;
        double n = -ORTHO_DEPTH, f = ORTHO_DEPTH;
        p.at(0, 0) = 1 / w;
        p.at(1, 1) = 1 / h;
        p.at(2, 2) = -2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    p.m = perspective(c.fov, aspect, NEAR, std::max(c.far, FAR));
    return p;
}

double halfHeightAt(const Camera& c, double distance) {
    return c.ortho ? c.orthoHalf / c.zoom : distance * std::tan(halfFov(c));
}

// A clip w not above 1e-9, or NaN, means the point is behind the camera or on its plane, so there
// is no result. Device y is flipped so that pixel row 0 is the top.
std::optional<Projected> project(const Camera& c, ViewSize vp, V3 p) {
    Mat4 m = projectionMatrix(c, vp.aspect()) * viewMatrix(c);
    auto v = m.apply({p.x, p.y, p.z, 1});
    if (!(v[3] > 1e-9)) return std::nullopt;
    double x = v[0] / v[3], y = v[1] / v[3];
    return Projected{(x + 1) / 2 * vp.width, (1 - y) / 2 * vp.height, v[2] / v[3]};
}

// A zero-sized view maps every pixel to the middle. Orthographic rays are parallel to forward and
// start ORTHO_DEPTH behind the camera's plane, so boxes behind that plane can still be hit.
Ray rayAt(const Camera& c, ViewSize vp, double px, double py) {
    double x = vp.width > 0 ? 2 * px / vp.width - 1 : 0;
    double y = vp.height > 0 ? 1 - 2 * py / vp.height : 0;
    V3 r = rightOf(c.quat), u = upOf(c.quat), f = forwardOf(c.quat);
    if (c.ortho) {
        double h = c.orthoHalf / c.zoom, w = h * vp.aspect();
        V3 at = c.pos + r * (x * w) + u * (y * h);
        return {at - f * ORTHO_DEPTH, f};
    }
    double t = std::tan(halfFov(c));
    return {c.pos, normalized(f + r * (x * t * vp.aspect()) + u * (y * t))};
}

// When `point` is the camera's position, nothing changes. When forward is parallel to `c.up`, the
// right axis comes from the z axis, or from x when forward is near z.
void lookAt(Camera& c, V3 point) {
    V3 f = normalized(point - c.pos);
    if (length(f) == 0) return;
    V3 r = cross(f, c.up);
    if (length(r) < 1e-12) r = cross(f, std::abs(f.z) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0});
    r = normalized(r);
    c.quat = Quat::fromBasis(r, cross(r, f), f * -1.0);
}

// Looking straight up or down, the right axis comes from the camera's present up instead of
// WORLD_UP. If it is still degenerate, the camera stays as it is.
void level(Camera& c) {
    V3 f = forwardOf(c.quat);
    V3 r = std::hypot(f.x, f.z) > 1e-9 ? cross(f, WORLD_UP) : cross(f, upOf(c.quat));
    if (length(r) < 1e-12) return;
    r = normalized(r);
    c.quat = Quat::fromBasis(r, cross(r, f), f * -1.0);
}

// Pixels become world units at the target's depth (at least 1), so the scene follows the pointer.
// `pos` and `target` move together.
void pan(Camera& c, ViewSize vp, double dx, double dy) {
    if (!(vp.height > 0)) return;
    V3 f = forwardOf(c.quat);
    double depth = std::max(1.0, dot(c.target - c.pos, f));
    double perPixel = 2 * halfHeightAt(c, depth) / vp.height;
    V3 move = rightOf(c.quat) * (-dx * perPixel) + upOf(c.quat) * (dy * perPixel);
    c.pos = c.pos + move;
    c.target = c.target + move;
    if (!c.ortho) c.perspPos = c.pos;
}

// One view height of drag is a full turn, with the height taken as at least ORBIT_LEAST_HEIGHT. A
// tilt that would make forward steeper than STEEPEST is refused, though tilting back out is
// allowed.
void orbit(Camera& c, ViewSize vp, V3 pivot, double dx, double dy) {
    double k = 2 * PI / std::max(ORBIT_LEAST_HEIGHT, vp.height);
    Quat yaw = Quat::about(WORLD_UP, -dx * k);
    c.pos = pivot + yaw.rotate(c.pos - pivot);
    c.quat = (yaw * c.quat).normalized();

    Quat tilt = Quat::about(rightOf(c.quat), -dy * k);
    V3 was = forwardOf(c.quat), now = tilt.rotate(was);
    bool tooSteep = std::abs(now.y) > STEEPEST && std::abs(now.y) > std::abs(was.y);
    if (!tooSteep) {
        c.pos = pivot + tilt.rotate(c.pos - pivot);
        c.quat = (tilt * c.quat).normalized();
    }
    level(c);
    V3 f = forwardOf(c.quat);
    // The target goes back onto the forward axis at the pivot's depth, at least 1 ahead.
    c.target = c.pos + f * std::max(1.0, dot(pivot - c.pos, f));
    if (!c.ortho) c.perspPos = c.pos;
}

// A factor that is not positive or not finite is ignored.
void zoomTowards(Camera& c, ViewSize vp, V3 point, double px, double py, double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    if (c.ortho) {
        double x = vp.width > 0 ? 2 * px / vp.width - 1 : 0;
        double y = vp.height > 0 ? 1 - 2 * py / vp.height : 0;
        double h = c.orthoHalf / c.zoom, w = h * vp.aspect();
        V3 offset = rightOf(c.quat) * (x * w) + upOf(c.quat) * (y * h);
        // Moving the middle by offset × (1 - factor) keeps the point under the pointer fixed: a
        // factor of 0.5 halves the extent and moves the middle halfway to the pointer.
        V3 move = offset * (1 - factor);
        c.zoom = std::clamp(c.zoom / factor, 1e-4, 1e6);
        c.pos = c.pos + move;
        c.target = c.target + move;
        return;
    }
    V3 pos = point + (c.pos - point) * factor;
    V3 target = point + (c.target - point) * factor;
    // Never onto the point itself, nor past what the numbers hold.
    if (length(pos - point) < 0.5 || !finite(pos) || length(pos) > 1e7) return;
    c.pos = pos;
    c.target = target;
    c.perspPos = c.pos;
}

// The pivot is chosen in this order: the solid hit, the room hit, the ground plane y = 0 ahead
// within GROUND_REACH, and otherwise the target.
V3 orbitPivot(const Camera& c, const Ray& ray, std::optional<double> solidHit,
              std::optional<double> roomHit) {
    if (solidHit) return ray.at(*solidHit);
    if (roomHit) return ray.at(*roomHit);
    if (std::abs(ray.dir.y) > 1e-12) {
        double t = -ray.origin.y / ray.dir.y;
        if (t > 0) {
            V3 ground = ray.at(t);
            if (length(ground - c.pos) <= GROUND_REACH) return ground;
        }
    }
    return c.target;
}

// The box framed when the level has no boxes.
Span emptyLevelBox() { return {{0, 0, -200}, {200, 60, 0}}; }

namespace {

V3 mid(const Span& s) { return (s.lo + s.hi) / 2; }

// Moves and brings the camera nearer or farther so that the boxes' corners fill FILL of the
// view, as seen by the perspective camera along its present direction.
void fit(Camera& c, ViewSize vp, const std::vector<Span>& boxes, double& dist) {
    double aspect = vp.aspect();
    double t = std::tan(halfFov(c));
    Camera persp = c;
    persp.ortho = false;
    // Four rounds each project the corners again with the moved camera, recentre the target on
    // their middle and scale the distance by share / FILL, held between 0.25 and 4. Corners behind
    // the camera use a w of at least 1e-6.
    for (int round = 0; round < 4; ++round) {
        persp.pos = c.pos, persp.quat = c.quat;
        Mat4 m = projectionMatrix(persp, aspect) * viewMatrix(persp);
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const Span& b : boxes)
            for (int n = 0; n < 8; ++n) {
                V3 p{n & 1 ? b.hi.x : b.lo.x, n & 2 ? b.hi.y : b.lo.y, n & 4 ? b.hi.z : b.lo.z};
                auto v = m.apply({p.x, p.y, p.z, 1});
                double w = std::max(v[3], 1e-6);
                x0 = std::min(x0, v[0] / w), x1 = std::max(x1, v[0] / w);
                y0 = std::min(y0, v[1] / w), y1 = std::max(y1, v[1] / w);
            }
        // No finite extent, for example from NaN corners, stops the fit.
        if (!(x1 >= x0) || !(y1 >= y0)) return;
        V3 f = forwardOf(c.quat);
        V3 shift = rightOf(c.quat) * ((x0 + x1) / 2 * dist * t * aspect) +
                   upOf(c.quat) * ((y0 + y1) / 2 * dist * t);
        c.target = c.target + shift;
        double share = std::max((x1 - x0) / 2, (y1 - y0) / 2);
        dist *= std::clamp(share / FILL, 0.25, 4.0);
        c.pos = c.target - f * dist;
    }
}

}  // namespace

void frameBoxes(Camera& c, ViewSize vp, V3 dir, V3 up, const std::vector<Span>& given) {
    std::vector<Span> boxes = given.empty() ? std::vector<Span>{emptyLevelBox()} : given;
    Span all = boxes.front();
    for (const Span& b : boxes) all = unite(all, b);
    c.target = mid(all);
    double radius = std::max(LEAST_HALF, length(all.hi - all.lo) / 2);
    // The starting distance fits a sphere of this radius within half the fov, with a 5% margin.
    double dist = radius / std::sin(halfFov(c)) * 1.05;
    V3 d = normalized(dir);
    // Straight up or down the camera can't be levelled: tip it so that its up comes out as asked.
    if (std::hypot(d.x, d.z) < 1e-9) d = normalized(d - up * (d.y > 0 ? 0.002 : -0.002));
    c.up = up;
    c.pos = c.target + d * dist;
    lookAt(c, c.target);
    level(c);
    // `far` is set generously while fitting, then tightened to the final distance.
    c.far = std::max(FAR, dist * 4 + radius * 2);
    fit(c, vp, boxes, dist);
    c.far = std::max(FAR, dist + radius * 2);
    c.perspPos = c.pos;
    if (c.ortho) {
        c.zoom = 1;
        // An orthographic camera gets the extent the perspective framing would show, at zoom 1.
        c.orthoHalf = dist * std::tan(halfFov(c));
    }
}

// An unknown name gives false and leaves the camera unchanged.
bool showView(Camera& c, ViewSize vp, std::string_view name, const std::vector<Span>& boxes) {
    const NamedView* v = namedView(name);
    if (!v) return false;
    c.view = std::string(name);
    frameBoxes(c, vp, v->dir, v->up, boxes);
    return true;
}

void frameKeepingDirection(Camera& c, ViewSize vp, const std::vector<Span>& boxes) {
    frameBoxes(c, vp, forwardOf(c.quat) * -1.0, upOf(c.quat), boxes);
}

void setOrtho(Camera& c, bool on) {
    if (on == c.ortho) return;
    if (on) {
        // The orthographic extent matches what perspective shows at the target's distance, at
        // least 1e-3.
        c.orthoHalf = std::max(1e-3, length(c.pos - c.target) * std::tan(halfFov(c)));
        c.zoom = 1;
        c.perspPos = c.pos;
    } else {
        c.perspPos = c.pos;
    }
    c.ortho = on;
}

void setPose(Camera& c, V3 pos, const Quat& quat) {
    c.pos = pos;
    c.quat = quat.normalized();
    level(c);
    // The target is placed POSE_AHEAD along forward after levelling.
    c.target = c.pos + forwardOf(c.quat) * POSE_AHEAD;
    if (!c.ortho) c.perspPos = c.pos;
}

// The camera is put back as it was before, but keeps the present `far`. A finite `end` moves a
// perspective camera there, keeping the target's offset.
void comeBackFromFlight(Camera& c, const Camera& before, std::optional<V3> end) {
    const double far = c.far;  // grown for the level meanwhile, perhaps
    c = before;
    c.far = far;
    if (end && std::isfinite(end->x) && std::isfinite(end->y) && std::isfinite(end->z) && !c.ortho) {
        const V3 ahead = c.target - c.pos;
        c.pos = *end;
        c.target = *end + ahead;
        c.perspPos = c.pos;
    }
    level(c);
}

// `n` is the view's height in world units at `at`, with the perspective factor capped at 7. The
// scale is 40 / (0.55 n), or 1 when n is not positive.
double handleScale(const Camera& c, V3 at) {
    double n;
    if (c.ortho) {
        n = 2 * c.orthoHalf / c.zoom;
    } else {
        double t = std::tan(halfFov(c));
        n = length(at - c.pos) * std::min(1.9 * t / c.zoom, 7.0);
    }
    return n > 0 ? 40 / (0.55 * n) : 1;
}

}  // namespace cubrik::view
