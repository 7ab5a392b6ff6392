#include "cubrik/builder/Span.h"

namespace cubrik {

Span span(const Room& r) {
    return {{double(r.x), double(r.y), double(r.z)},
            {double(r.x) + r.w, double(r.y) + r.h, double(r.z) + r.d}};
}

Slabs subtract(const Span& a, const Span& b) {
    Slabs out;
    if (!overlaps(a, b)) {
        out.items[out.count++] = a;
        return out;
    }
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

}  // namespace cubrik
