#pragma once
// Rounding as the builder does it everywhere: to the nearest, halves upward.
#include <cmath>

namespace cubrik {

// The nearest whole number, halves towards plus infinity.
inline double roundHalfUp(double x) { return std::floor(x + 0.5); }

// The number on Descent's fix 16.16 grid: the nearest multiple of 1/65536, halves upward.
inline double fixed(double x) { return std::floor(x * 65536.0 + 0.5) / 65536.0; }

}  // namespace cubrik
