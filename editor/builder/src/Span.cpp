/*
 * Box helpers on Span: a room's box, where a ray crosses a box, and cutting one box out of others,
 * which splits what remains into slabs.
 */
#include "cubrik/builder/Span.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubrik {

Span span(const Room& r) {
    return {{double(r.x), double(r.y), double(r.z)},
            {double(r.x) + r.w, double(r.y) + r.h, double(r.z) + r.d}};
}

std::optional<BoxCrossing> crossBox(V3 origin, V3 dir, const Span& box) {
    double in = 0, out = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        double o = origin[k], d = dir[k];
        // A ray parallel to this axis meets the box only if its origin lies within the box's range
        // on that axis.
        if (d == 0) {
            if (o < box.lo[k] || o > box.hi[k]) return std::nullopt;
            continue;
        }
        double a = (box.lo[k] - o) / d, b = (box.hi[k] - o) / d;
        if (a > b) std::swap(a, b);
        in = std::max(in, a);
        out = std::min(out, b);
    }
    // Fails when the ray misses and leaves in past out, and when out stays infinite, which happens
    // only when every direction part is zero.
    if (!(in <= out) || !std::isfinite(out)) return std::nullopt;
    return BoxCrossing{in, out};
}

Slabs subtract(const Span& a, const Span& b) {
    Slabs out;
    if (!overlaps(a, b)) {
        out.items[out.count++] = a;
        return out;
    }
    // Peels off up to two slabs per axis, six in all. Each slab lies outside b on its own axis and
    // is clipped to b on the earlier axes, so no two slabs overlap.
    Span work = a;
    for (int k = 0; k < 3; ++k) {
        if (work.lo[k] < b.lo[k]) {
            Span slab = work;
            slab.hi[k] = b.lo[k];
            out.items[out.count++] = slab;
            work.lo[k] = b.lo[k];
        }
        if (work.hi[k] > b.hi[k]) {
            Span slab = work;
            slab.lo[k] = b.hi[k];
            out.items[out.count++] = slab;
            work.hi[k] = b.hi[k];
        }
    }
    return out;
}

void subtractFrom(std::vector<Span>& boxes, const Span& b) {
    auto first = std::find_if(boxes.begin(), boxes.end(),
                              [&](const Span& a) { return overlaps(a, b); });
    if (first == boxes.end()) return;  // the common case: nothing to split, nothing to copy
    std::vector<Span> out;
    out.reserve(boxes.size() + 5);
    out.insert(out.end(), boxes.begin(), first);
    // Boxes before the first overlap keep their places, and each later box is replaced where it
    // stands by its slabs, so the order is kept.
    for (auto it = first; it != boxes.end(); ++it)
        for (const Span& s : subtract(*it, b)) out.push_back(s);
    boxes = std::move(out);
}

}  // namespace cubrik
