#include "cubrik/builder/Turn.h"

#include <cmath>
#include <numbers>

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
    m = product(product(x, y), z);
    // The view's z runs against the level's: conjugate by the flip of z.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i == 2) != (j == 2)) m[i][j] = -m[i][j];
    return m;
}

}  // namespace cubrik
