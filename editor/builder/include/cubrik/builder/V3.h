/*
 * A three-component double vector in level axes, with value arithmetic, dot and cross products and
 * length, and indexing by axis number so that code can loop over x, y and z.
 */
#pragma once
// A point or vector in level axes (x across, y up, z deep) and game units.
#include <cmath>

namespace cubrik {

struct V3 {
    double x = 0, y = 0, z = 0;

    // k 0 gives x, 1 gives y, and any other value gives z.
    constexpr double& operator[](int k) { return k == 0 ? x : k == 1 ? y : z; }
    constexpr double operator[](int k) const { return k == 0 ? x : k == 1 ? y : z; }

    friend constexpr V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr V3 operator*(double s, V3 a) { return a * s; }
    friend constexpr V3 operator/(V3 a, double s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(V3 a, V3 b) = default;
};

constexpr double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: cross({1,0,0}, {0,1,0}) gives {0,0,1}.
constexpr V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(V3 a) { return std::sqrt(dot(a, a)); }

}  // namespace cubrik
