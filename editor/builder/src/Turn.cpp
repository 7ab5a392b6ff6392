#include "cubrik/builder/Turn.h"

#include <cmath>
#include <numbers>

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
    m = product(product(about(0, (*r.rot)[0]), about(1, (*r.rot)[1])), about(2, (*r.rot)[2]));
    // The view's z runs against the level's: conjugate by the flip of z.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i == 2) != (j == 2)) m[i][j] = -m[i][j];
    return m;
}

}  // namespace cubrik
