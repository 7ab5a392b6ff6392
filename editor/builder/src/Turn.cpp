/*
 * Builds 3x3 rotation matrices: `product` multiplies two, `about` makes one for a single axis, and
 * `turnOf` composes a room's three angles in view axes and re-expresses the result in level axes.
 */
#include "cubrik/builder/Turn.h"

#include <cmath>
#include <numbers>

#include "cubrik/builder/ViewAxes.h"

namespace cubrik {

Turn product(const Turn& a, const Turn& b) {
    Turn m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

Turn about(int axis, double degrees) {
    constexpr double RAD = std::numbers::pi / 180.0;
    double c = std::cos(degrees * RAD), s = std::sin(degrees * RAD);
    switch (axis) {
        case 0: return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
        case 1: return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
        default: return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
}

Turn turnOf(const Room& r) {
    Turn m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (!r.rot) return m;
    // This is Rx·Ry·Rz, so applied to a vector the z turn acts first, then y, then x. A room with
    // no rot keeps the identity.
    const Turn inView = product(product(about(0, (*r.rot)[0]), about(1, (*r.rot)[1])), about(2, (*r.rot)[2]));
    // The angles turn the box as the view sees it: a level axis goes into view axes, is turned
    // there, and comes back.
    for (int j = 0; j < 3; ++j) {
        V3 axis;
        axis[j] = 1;
        const V3 a = toView(axis);
        V3 turned;
        for (int i = 0; i < 3; ++i) turned[i] = inView[i][0] * a.x + inView[i][1] * a.y + inView[i][2] * a.z;
        const V3 back = toLevel(turned);
        // Column j is where level unit axis j ends up, so m times a level vector turns it.
        for (int i = 0; i < 3; ++i) m[i][j] = back[i];
    }
    return m;
}

}  // namespace cubrik
