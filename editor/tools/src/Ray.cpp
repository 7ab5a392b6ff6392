/*
 * Ray maths for picking: unit vectors, the ray through a pixel for perspective and orthographic
 * cameras, world units per pixel at a point, and meeting points with a plane, the ground and a
 * line.
 */
#include "cubrik/tools/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace cubrik::tools {

// A zero vector comes back unchanged rather than divided by zero.
V3 unit(V3 v) {
    double l = length(v);
    return l > 0 ? v / l : v;
}

Ray rayThrough(const ViewCamera& cam, double px, double py, double width, double height) {
    V3 f = unit(cam.forward);
    V3 r = unit(cross(f, cam.up));
    V3 u = cross(r, f);
    // The pixel in -1..1 across and up.
    double nx = 2 * (px + 0.5) / width - 1;
    double ny = 1 - 2 * (py + 0.5) / height;
    double aspect = width / height;
    if (cam.ortho) {
        // orthoHeight over zoom is the whole view height, so this is its half.
        double half = cam.orthoHeight / cam.zoom / 2;
        return {cam.pos + r * (nx * half * aspect) + u * (ny * half), f};
    }
    // fov times pi over 360 is half the field in radians; its tangent is the half-height at
    // distance 1.
    double t = std::tan(cam.fov * std::numbers::pi / 360);
    return {cam.pos, unit(f + r * (nx * t * aspect) + u * (ny * t))};
}

double unitsPerPixel(const ViewCamera& cam, V3 p, double heightPx) {
    if (cam.ortho) return cam.orthoHeight / cam.zoom / heightPx;
    // The whole view height at the point's distance, shared over the pixel rows.
    return 2 * length(p - cam.pos) * std::tan(cam.fov * std::numbers::pi / 360) / heightPx;
}

std::optional<V3> planeHit(const Ray& ray, V3 p, V3 n) {
    double along = dot(ray.dir, n);
    // A ray parallel to the plane never meets it.
    if (along == 0 || !std::isfinite(along)) return std::nullopt;
    double t = dot(p - ray.origin, n) / along;
    // Meeting points behind the origin, and NaN distances, give nothing.
    if (!(t >= 0) || !std::isfinite(t)) return std::nullopt;
    return ray.origin + ray.dir * t;
}

std::optional<V3> groundHit(const Ray& ray) { return planeHit(ray, {0, 0, 0}, {0, 1, 0}); }

std::optional<V3> nearestOnLine(const Ray& ray, V3 p, V3 d) {
    // Closest points of two lines: solve for s on the axis line p + s d.
    V3 u = unit(d), v = unit(ray.dir), w = p - ray.origin;
    double b = dot(u, v);
    double denom = 1 - b * b;
    // Near-parallel lines give nothing, as their closest points run off.
    if (denom < 1e-6) return std::nullopt;
    double s = (b * dot(v, w) - dot(u, w)) / denom;
    if (!std::isfinite(s)) return std::nullopt;
    return p + u * s;
}

}  // namespace cubrik::tools
