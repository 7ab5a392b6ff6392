#include "cubrik/builder/Turn.h"

#include <cmath>
#include <numbers>

#include "cubrik/builder/ViewAxes.h"

namespace cubrik {
namespace {

Turn product(const Turn& a, const Turn& b) {
    Turn m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

}  // namespace

Turn turnOf(const Room& r) {
    Turn m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (!r.rot) return m;
    constexpr double RAD = std::numbers::pi / 180.0;
    double a = (*r.rot)[0] * RAD, b = (*r.rot)[1] * RAD, c = (*r.rot)[2] * RAD;
    Turn x{{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
    Turn y{{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
    Turn z{{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}};
    const Turn inView = product(product(x, y), z);
    // The angles turn the box as the view sees it: a level axis goes into view axes, is turned
    // there, and comes back.
    for (int j = 0; j < 3; ++j) {
        V3 axis;
        axis[j] = 1;
        const V3 a = toView(axis);
        V3 turned;
        for (int i = 0; i < 3; ++i) turned[i] = inView[i][0] * a.x + inView[i][1] * a.y + inView[i][2] * a.z;
        const V3 back = toLevel(turned);
        for (int i = 0; i < 3; ++i) m[i][j] = back[i];
    }
    return m;
}

}  // namespace cubrik
