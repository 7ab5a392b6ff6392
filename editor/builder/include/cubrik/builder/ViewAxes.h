#pragma once
// The views draw with z the other way from the level's: z runs towards the default camera
// instead of deep. These are the one place that flip is made; it is its own inverse.
#include "cubrik/builder/Span.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// A level point or vector in view axes, and back.
constexpr V3 toView(V3 p) { return {p.x, p.y, -p.z}; }
constexpr V3 toLevel(V3 p) { return toView(p); }
// A level span in view axes (lo stays below hi).
constexpr Span toView(const Span& s) {
    const V3 a = toView(s.lo), b = toView(s.hi);
    return {{a.x, a.y, b.z}, {b.x, b.y, a.z}};
}

}  // namespace cubrik
