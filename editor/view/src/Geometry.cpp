/*
 * Vector maths for the view: quaternions built from an axis and angle or from a rotation basis,
 * then combined, normalized and applied to vectors. It also multiplies 4×4 matrices and applies
 * them to points and directions. The rest is a ray–triangle test and axis-aligned box helpers for
 * containment, union and growth.
 */
#include "cubrik/view/Geometry.h"

#include <algorithm>

namespace cubrik::view {

// The axis is normalized here, so any non-zero length works; angle π about y gives (0, 1, 0, 0).
Quat Quat::about(V3 axis, double angle) {
    V3 a = cubrik::view::normalized(axis);
    double s = std::sin(angle / 2);
    return {a.x * s, a.y * s, a.z * s, std::cos(angle / 2)};
}

Quat Quat::fromBasis(V3 r, V3 u, V3 b) {
    // Rotation matrix with columns r, u, b to a quaternion.
    double m00 = r.x, m01 = u.x, m02 = b.x;
    double m10 = r.y, m11 = u.y, m12 = b.y;
    double m20 = r.z, m21 = u.z, m22 = b.z;
    double tr = m00 + m11 + m22;
    Quat q;
    // The branches divide by the largest of the four components, which keeps the divisor away from
    // zero. The identity basis has trace 3, so s = 0.25 and w = 1.
    if (tr > 0) {
        double s = 0.5 / std::sqrt(tr + 1.0);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25 / s};
    } else if (m00 > m11 && m00 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::normalized() const {
    double l = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero or NaN length returns a default quaternion instead of dividing by zero.
    if (!(l > 0)) return {};
    return {x / l, y / l, z / l, w / l};
}

V3 Quat::rotate(V3 v) const {
    V3 q{x, y, z};
    // Computes v + 2w(q × v) + q × 2(q × v), which is a rotation only for a unit quaternion.
    V3 t = cross(q, v) * 2.0;
    return v + t * w + cross(q, t);
}

Quat operator*(const Quat& a, const Quat& b) {
    // Hamilton product: for unit quaternions, (a * b).rotate(v) turns v by b first, then by a.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            // at(i, j) is row i, column j, so applying r to a column vector applies b first, then
            // a.
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

V3 Mat4::point(V3 p) const {
    // w = 1 picks up the translation column, while vector uses w = 0 and ignores it. Neither
    // divides by the resulting w.
    auto v = apply({p.x, p.y, p.z, 1});
    return {v[0], v[1], v[2]};
}
V3 Mat4::vector(V3 p) const {
    auto v = apply({p.x, p.y, p.z, 0});
    return {v[0], v[1], v[2]};
}
std::array<double, 4> Mat4::apply(const std::array<double, 4>& v) const {
    std::array<double, 4> r{};
    for (int i = 0; i < 4; ++i)
        r[i] = at(i, 0) * v[0] + at(i, 1) * v[1] + at(i, 2) * v[2] + at(i, 3) * v[3];
    return r;
}

std::optional<double> hitTriangle(const Ray& r, V3 a, V3 b, V3 c, bool frontOnly) {
    // Möller–Trumbore.
    V3 e1 = b - a, e2 = c - a;
    V3 p = cross(r.dir, e2);
    double det = dot(e1, p);
    // With frontOnly, triangles facing away (negative det) are rejected along with near-parallel
    // ones; otherwise only near-parallel ones are.
    if (frontOnly ? det < 1e-12 : std::abs(det) < 1e-12) return std::nullopt;
    double inv = 1.0 / det;
    V3 s = r.origin - a;
    double u = dot(s, p) * inv;
    // u and v are barycentric coordinates; outside [0, 1], or with u + v over 1, the ray passes
    // beside the triangle.
    if (u < 0 || u > 1) return std::nullopt;
    V3 q = cross(s, e1);
    double v = dot(r.dir, q) * inv;
    if (v < 0 || u + v > 1) return std::nullopt;
    double t = dot(e2, q) * inv;
    // t is in multiples of the ray direction's length; hits behind the origin are dropped, and t =
    // 0 counts.
    if (t < 0) return std::nullopt;
    return t;
}

bool inside(const Span& box, V3 p, double inset) {
    for (int k = 0; k < 3; ++k)
        if (p[k] <= box.lo[k] + inset || p[k] >= box.hi[k] - inset) return false;
    return true;
}

Span unite(const Span& a, const Span& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

Span grow(const Span& s, double by) {
    // A negative amount shrinks the box on every side.
    return {s.lo - V3{by, by, by}, s.hi + V3{by, by, by}};
}

}  // namespace cubrik::view
