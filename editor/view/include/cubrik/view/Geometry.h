#pragma once
// Small maths for the edit view, in view axes (x across, y up, z towards the default camera:
// minus the level's z). Plain doubles; the widget converts to floats only for drawing.
#include <array>
#include <cmath>
#include <optional>

#include "cubrik/builder/Span.h"
#include "cubrik/builder/V3.h"
#include "cubrik/builder/ViewAxes.h"

namespace cubrik::view {

using cubrik::V3;

inline constexpr double PI = 3.14159265358979323846;

inline V3 normalized(V3 a) {
    double l = length(a);
    return l > 0 ? a / l : V3{};
}
inline bool finite(V3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// A turn as a unit quaternion (x, y, z, w).
struct Quat {
    double x = 0, y = 0, z = 0, w = 1;

    static Quat about(V3 axis, double angle);
    // The turn whose columns are these three axes (a right-handed orthonormal basis).
    static Quat fromBasis(V3 right, V3 up, V3 back);

    Quat normalized() const;
    V3 rotate(V3 v) const;
    friend Quat operator*(const Quat& a, const Quat& b);
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// The camera's own axes: right (+x), up (+y), and forward (-z).
inline V3 rightOf(const Quat& q) { return q.rotate({1, 0, 0}); }
inline V3 upOf(const Quat& q) { return q.rotate({0, 1, 0}); }
inline V3 forwardOf(const Quat& q) { return q.rotate({0, 0, -1}); }

// A 4 × 4 matrix, column-major (m[col * 4 + row]), as GL takes it.
struct Mat4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double& at(int row, int col) { return m[col * 4 + row]; }
    double at(int row, int col) const { return m[col * 4 + row]; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    V3 point(V3 p) const;            // with translation
    V3 vector(V3 v) const;           // without
    std::array<double, 4> apply(const std::array<double, 4>& v) const;
};

struct Ray {
    V3 origin, dir;  // dir of unit length
    V3 at(double t) const { return origin + dir * t; }
};

// Where the ray meets triangle a, b, c (its distance along the ray), or nothing. frontOnly
// takes only triangles wound counter-clockwise as the ray sees them.
std::optional<double> hitTriangle(const Ray& r, V3 a, V3 b, V3 c, bool frontOnly);
// The distance range in which the ray is inside the box, or nothing when it misses it.
inline std::optional<BoxCrossing> crossBox(const Ray& r, const Span& box) {
    return cubrik::crossBox(r.origin, r.dir, box);
}
// Whether p is inside the box shrunk by `inset` each way.
bool inside(const Span& box, V3 p, double inset = 0);
Span unite(const Span& a, const Span& b);
Span grow(const Span& s, double by);

}  // namespace cubrik::view
