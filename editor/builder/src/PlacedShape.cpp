/*
 * Sets a room's shape over the room's box. A point is scaled into the shape's -1..1 space about
 * the box middle, mapped, then scaled back. The shape's cuts become world positions the same way.
 */
#include "cubrik/builder/PlacedShape.h"

#include "cubrik/builder/Numbers.h"

namespace cubrik {

V3 PlacedShape::at(V3 p) const {
    V3 u;
    for (int k = 0; k < 3; ++k) u[k] = (p[k] - middle[k]) / half[k];
    V3 m = shape.map(u);
    V3 out;
    for (int k = 0; k < 3; ++k) out[k] = fixed(middle[k] + m[k] * half[k]);
    return out;
}

std::optional<PlacedShape> shapeAt(const Room& r) {
    auto shape = shapeOf(r);
    if (!shape) return std::nullopt;
    V3 half{r.w / 2.0, r.h / 2.0, r.d / 2.0};
    V3 middle{r.x + half.x, r.y + half.y, r.z + half.z};
    PlacedShape placed{*shape, middle, half, {}};
    for (int k = 0; k < 3; ++k)
        for (double u : shape->cuts()[k]) placed.cuts[k].push_back(fixed(middle[k] + u * half[k]));
    return placed;
}

}  // namespace cubrik
