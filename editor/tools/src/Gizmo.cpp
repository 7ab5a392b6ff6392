/*
 * Builds the line and triangle shapes of the move and turn handles around a box's middle, and
 * finds which part a pointer ray is over. Arrows, squares and rings are laid out along the view's
 * axes turned into level axes and scaled by size. Each piece is tagged with an axis index and a
 * part name. The hover tests use the same constants, so what is drawn matches what is picked. The
 * move handle is tested in order: centre cube, then plane squares, then arrows. The turn handle
 * picks the ring segment nearest the ray.
 */
#include "cubrik/tools/Gizmo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "cubrik/builder/ViewAxes.h"

namespace cubrik::tools {

namespace {

// The pieces in the handle's own measure (1 is the arrows' length).
constexpr double SHAFT = 0.82, HEAD_BASE = 0.82, HEAD_TIP = 1.05, HEAD_HALF = 0.06;
// Squares run from PLANE_FROM to PLANE_TO on both of their axes, so they sit off the middle, clear
// of the centre cube (half 0.09) and of the arrows, which lie on the axes.
constexpr double PLANE_FROM = 0.18, PLANE_TO = 0.42;
constexpr double CENTRE_HALF = 0.09;
constexpr double RING_RADIUS = 0.9;
// Each ring is drawn and hovered as the same 64 straight segments.
constexpr int RING_PIECES = 64;

// The view's axis k in level axes.
V3 viewAxis(int k) {
    V3 axis;
    axis[k] = 1;
    return toLevel(axis);
}

constexpr std::array<GizmoPart, 3> ARROWS = {GizmoPart::X, GizmoPart::Y, GizmoPart::Z};
// Each plane handle: its part, the two axes it spans, the axis its normal runs along.
struct PlaneHandle {
    GizmoPart part;
    int u, v, normal;
};
// Each square lies in the plane of two view axes and takes the third as its normal. That normal's
// index is also the axis its pieces are tagged with.
constexpr std::array<PlaneHandle, 3> PLANES = {
    {{GizmoPart::XY, 0, 1, 2}, {GizmoPart::YZ, 1, 2, 0}, {GizmoPart::XZ, 0, 2, 1}}};

// Splits abcd into triangles abc and acd, so the corners must go round the quad in order.
void addQuad(GizmoShape& s, V3 a, V3 b, V3 c, V3 d, int axis, std::string_view part) {
    s.triangles.push_back({a, b, c, axis, part});
    s.triangles.push_back({a, c, d, axis, part});
}

// The distance between the ray and the segment ab, and how far along the ray it is closest.
struct Closest {
    double distance, along;
};
// Starts with the unclamped closest point of the two lines for s, clamped to the segment; s starts
// at a when the lines are parallel or the segment is a point. Then t is the ray parameter nearest
// that point, kept at 0 or more. Then s is recomputed for that t. along is t on a unit direction,
// so it is a distance from the origin.
Closest raySegment(const Ray& ray, V3 a, V3 b) {
    const V3 d = unit(ray.dir), e = b - a, w = ray.origin - a;
    const double ee = dot(e, e), de = dot(d, e), dw = dot(d, w), ew = dot(e, w);
    const double denom = ee - de * de;
    double s = denom > 1e-12 ? std::clamp((ew - dw * de) / denom, 0.0, 1.0) : 0.0;
    double t = std::max(0.0, s * de - dw);
    if (ee > 0) s = std::clamp((ew + t * de) / ee, 0.0, 1.0);
    return {length(w + d * t - e * s), t};
}

V3 inPlane(V3 middle, double size, int u, int v, double a, double b) {
    return middle + viewAxis(u) * (a * size) + viewAxis(v) * (b * size);
}

// Point i of the ring about axis, in the plane of the other two view axes. i = RING_PIECES lands
// on point 0 again, closing the ring.
V3 ringPoint(V3 middle, double size, int axis, int i) {
    double t = 2 * std::numbers::pi * i / RING_PIECES;
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    return middle + viewAxis(u) * (RING_RADIUS * size * std::cos(t)) +
           viewAxis(v) * (RING_RADIUS * size * std::sin(t));
}

}  // namespace

// For each axis k there is a shaft line up to SHAFT, then a pyramid head from HEAD_BASE to
// HEAD_TIP. The head has four side triangles and a base quad whose corners run in reverse, so its
// winding matches the sides on a closed pyramid.
GizmoShape moveGizmo(V3 middle, double size) {
    GizmoShape s;
    for (int k = 0; k < 3; ++k) {
        std::string_view part = nameOf(ARROWS[k]);
        V3 dir = viewAxis(k);
        int u = (k + 1) % 3, v = (k + 2) % 3;
        s.lines.push_back({middle, middle + dir * (SHAFT * size), k, part});
        // The head: a four-sided pyramid.
        V3 base = middle + dir * (HEAD_BASE * size), tip = middle + dir * (HEAD_TIP * size);
        std::array<V3, 4> corners;
        for (int i = 0; i < 4; ++i) {
            // Corners go (+,+), (-,+), (-,-), (+,-) in u and v, which is round the square, as the
            // side loop and addQuad need.
            double a = (i == 0 || i == 3) ? HEAD_HALF : -HEAD_HALF;
            double b = (i < 2) ? HEAD_HALF : -HEAD_HALF;
            corners[i] = base + viewAxis(u) * (a * size) + viewAxis(v) * (b * size);
        }
        for (int i = 0; i < 4; ++i) s.triangles.push_back({corners[i], corners[(i + 1) % 4], tip, k, part});
        addQuad(s, corners[3], corners[2], corners[1], corners[0], k, part);
    }
    for (const PlaneHandle& p : PLANES) {
        std::string_view part = nameOf(p.part);
        V3 a = inPlane(middle, size, p.u, p.v, PLANE_FROM, PLANE_FROM);
        V3 b = inPlane(middle, size, p.u, p.v, PLANE_TO, PLANE_FROM);
        V3 c = inPlane(middle, size, p.u, p.v, PLANE_TO, PLANE_TO);
        V3 d = inPlane(middle, size, p.u, p.v, PLANE_FROM, PLANE_TO);
        // Each square is both filled and outlined, and both carry the normal's index as their
        // axis.
        addQuad(s, a, b, c, d, p.normal, part);
        s.lines.push_back({a, b, p.normal, part});
        s.lines.push_back({b, c, p.normal, part});
        s.lines.push_back({c, d, p.normal, part});
        s.lines.push_back({d, a, p.normal, part});
    }
    // The centre: a small cube.
    const double h = CENTRE_HALF * size;
    auto corner = [&](int i) {
        // Bits 0, 1 and 2 of i pick the + or - side on x, y and z, giving the eight corners. The
        // cube is built in level axes, not view axes.
        return middle + V3{(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
    };
    const std::array<std::array<int, 4>, 6> faces = {
        {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
    std::string_view centre = nameOf(GizmoPart::XYZ);
    for (const auto& f : faces)
        addQuad(s, corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3]), 3, centre);
    return s;
}

// Three rings, one per view axis. Each segment is named by ringName of its ring's axis.
GizmoShape turnGizmo(V3 middle, double size) {
    GizmoShape s;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < RING_PIECES; ++i)
            s.lines.push_back(
                {ringPoint(middle, size, k, i), ringPoint(middle, size, k, i + 1), k, ringName(k)});
    return s;
}

std::optional<GizmoPart> hoverMovePart(V3 middle, const Ray& ray, double reach, double size) {
    // The centre.
    const double h = CENTRE_HALF * size;
    // The centre wins over everything else, tested as an axis-aligned box with half size h.
    if (crossBox(ray, {middle - V3{h, h, h}, middle + V3{h, h, h}})) return GizmoPart::XYZ;
    // The plane squares, nearest first.
    std::optional<GizmoPart> best;
    double nearest = 0;
    for (const PlaneHandle& p : PLANES) {
        auto at = planeHit(ray, middle, viewAxis(p.normal));
        if (!at) continue;
        // a and b are the hit's coordinates along the square's two axes in handle units, matching
        // how moveGizmo built the square.
        double a = dot(*at - middle, viewAxis(p.u)) / size, b = dot(*at - middle, viewAxis(p.v)) / size;
        if (a < PLANE_FROM || a > PLANE_TO || b < PLANE_FROM || b > PLANE_TO) continue;
        double t = length(*at - ray.origin);
        // Squares can overlap on screen; the hit nearest the ray's origin wins.
        if (!best || t < nearest) best = p.part, nearest = t;
    }
    if (best) return best;
    // The arrows, the one nearest the ray.
    double closest = reach;
    for (int k = 0; k < 3; ++k) {
        // Each arrow is a segment from the middle to the head's tip, picked only within reach. On
        // equal distances (<=) the later axis wins.
        Closest c = raySegment(ray, middle, middle + viewAxis(k) * (HEAD_TIP * size));
        if (c.distance <= closest) best = ARROWS[k], closest = c.distance;
    }
    return best;
}

std::optional<int> hoverTurnRing(V3 middle, const Ray& ray, double reach, double size) {
    std::optional<int> best;
    double closest = reach, along = 0;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < RING_PIECES; ++i) {
            Closest c = raySegment(ray, ringPoint(middle, size, k, i), ringPoint(middle, size, k, i + 1));
            // Of rings equally near the ray (where they cross), the one in front.
            bool nearer = c.distance < closest - 1e-9 ||
                          (best && c.distance <= closest + 1e-9 && c.along < along);
            // The first segment within reach is taken. A later one replaces it when it is closer
            // by more than 1e-9, or ties within 1e-9 but lies earlier along the ray.
            if (c.distance <= reach && (!best || nearer))
                best = k, closest = c.distance, along = c.along;
        }
    return best;
}

// Axis 0 gives X, 1 gives Y, and any other value gives Z.
std::string_view ringName(int axis) { return axis == 0 ? "X" : axis == 1 ? "Y" : "Z"; }

}  // namespace cubrik::tools
