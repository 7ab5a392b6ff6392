#pragma once
// Axis-aligned boxes in units, and the subtraction that splits overlapping boxes.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

struct Span {
    V3 lo, hi;
    friend constexpr bool operator==(const Span&, const Span&) = default;
};

// A room's box: lo = (x, y, z), hi = (x + w, y + h, z + d).
Span span(const Room& r);

// True when the two boxes share volume; touching faces, edges or corners is no overlap.
constexpr bool overlaps(const Span& a, const Span& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y &&
           a.lo.z < b.hi.z && b.lo.z < a.hi.z;
}

// The distances (along dir) at which a ray from origin goes into and out of a box: nothing when
// it misses the box or the box lies wholly behind it. The entry is 0 when the ray starts inside.
// dir need not be of unit length, but must not be zero.
struct BoxCrossing {
    double in, out;
};
std::optional<BoxCrossing> crossBox(V3 origin, V3 dir, const Span& box);

// Up to six boxes, without allocating: what subtract gives.
struct Slabs {
    std::array<Span, 6> items{};
    std::size_t count = 0;
    const Span* begin() const { return items.data(); }
    const Span* end() const { return items.data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Span& operator[](std::size_t i) const { return items[i]; }
};

// a without b: slabs below and above b in x, then y, then z (those that exist); a alone when
// they don't overlap. The order fixes the order of the pieces and so of the segments.
Slabs subtract(const Span& a, const Span& b);

// Takes b out of every box of boxes in turn, each box giving way to its slabs in place.
void subtractFrom(std::vector<Span>& boxes, const Span& b);

}  // namespace cubrik
