#pragma once
// The perspective projection the edit view and the fly-through draw with.
#include <array>
#include <cmath>
#include <numbers>

namespace cubrik {

// A 4 × 4 matrix, column-major (m[col * 4 + row]), as GL takes it: a camera looking down its -z
// with a vertical field of view of fovDegrees, seeing from nearPlane to farPlane.
inline std::array<double, 16> perspective(double fovDegrees, double aspect, double nearPlane,
                                          double farPlane) {
    const double t = 1 / std::tan(fovDegrees * std::numbers::pi / 360.0);
    const double n = nearPlane, f = farPlane;
    std::array<double, 16> m{};
    m[0] = t / aspect;
    m[5] = t;
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
    return m;
}

}  // namespace cubrik
