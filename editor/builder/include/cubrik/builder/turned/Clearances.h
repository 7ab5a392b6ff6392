#pragma once
// How much clear space to try around a turned solid.
#include <vector>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

// The margins to try around the turned solid, in units, in order of preference; empty when
// none lets the segments around it come out convex.
std::vector<int> clearances(const Room& solid);

}  // namespace cubrik
