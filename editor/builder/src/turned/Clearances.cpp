// Placeholder until ring filling is in: no margin is known to work, so every turned solid
// reads as having no clearances.
#include "cubrik/builder/turned/Clearances.h"

namespace cubrik {

std::vector<int> clearances(const Room&) { return {}; }

}  // namespace cubrik
