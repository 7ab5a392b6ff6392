/*
 * PrintTo overloads in namespace cubrik, which GoogleTest finds by argument-dependent lookup. A
 * Span prints as its two corners joined by a dash, and a TightCage adds its per count.
 */
#pragma once
// Readable failure messages for the builder's value types.
#include <ostream>

#include "cubrik/builder/Span.h"
#include "cubrik/builder/TightCages.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

inline void PrintTo(const V3& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline void PrintTo(const Span& s, std::ostream* os) {
    PrintTo(s.lo, os);
    *os << "-";
    PrintTo(s.hi, os);
}

inline void PrintTo(const TightCage& c, std::ostream* os) {
    PrintTo(c.cage, os);
    *os << " per " << c.per;
}

}  // namespace cubrik
