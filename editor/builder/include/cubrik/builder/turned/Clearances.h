#pragma once
// The clear space to try around a turned solid, in order of preference.
#include <cstddef>
#include <vector>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

// Margins (from MARGINS) that ring wedges fill convexly: the least that does in up to three
// rings, then those that need up to RINGS rings, largest first, then the rest of the first
// kind, ascending. May be empty. Cached by the solid's size, turn and shape, not its place:
// the same at any whole position.
std::vector<int> clearances(const Room& solid);

// How many solids' clearances are cached, and a way to forget them all (for measuring).
std::size_t clearancesCached();
void forgetClearances();

}  // namespace cubrik
