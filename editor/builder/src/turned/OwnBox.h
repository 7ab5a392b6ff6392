#pragma once
// A turned solid's box in its own measure: units along the level axes' matched own axes, from
// its middle. Shared by the radial fill and the rules for moving its corners.
#include <algorithm>
#include <array>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/V3.h"

namespace cubrik::radial {

struct OwnBox {
    Frame f;
    V3 h;                   // half sizes along the matched axes
    std::array<V3, 3> q{};  // the matched axes as unit level vectors

    explicit OwnBox(const Room& solid) : f(frameOf(solid)) {
        for (int k = 0; k < 3; ++k) h[k] = length(f.axes[k]), q[k] = f.axes[k] / h[k];
    }

    V3 own(V3 p) const {
        V3 d = p - f.c, u;
        for (int k = 0; k < 3; ++k) u[k] = dot(q[k], d);
        return u;
    }
    V3 level(V3 u) const { return f.c + q[0] * u.x + q[1] * u.y + q[2] * u.z; }
    V3 fixedLevel(V3 u) const {
        V3 p = level(u);
        return {fixed(p.x), fixed(p.y), fixed(p.z)};
    }
    // The point in the shape's measure: -1 to 1 across the box along the solid's own axes.
    V3 shapeMeasure(V3 u) const {
        V3 s;
        for (int k = 0; k < 3; ++k) s[f.own[k]] = f.sign[k] * u[k] / h[k];
        return s;
    }
    // A point of the shape's measure in the level, not rounded.
    V3 fromShapeMeasure(V3 s) const {
        V3 p = f.c;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) p[i] += s[j] * f.half[j] * f.turn[i][j];
        return p;
    }
    // How far free coordinates stay in from the box's faces.
    double inset(int k) const { return std::min(2.0, h[k] / 4); }
};

}  // namespace cubrik::radial
