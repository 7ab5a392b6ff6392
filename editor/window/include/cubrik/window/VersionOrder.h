#pragma once
// The order of release versions, as the changelog and the updater compare them.
#include <string_view>

namespace cubrik {

// Negative when a is older than b, 0 when they are the same release, positive when a is newer.
// Everything from the first "+" or "-" on is ignored; the rest is split at the dots and each
// part read as a whole number from its leading digits (0 when it has none, huge parts capped);
// a missing part counts as 0. So 0.10.0 is newer than 0.9.3, and 1.0.0-beta equals 1.0.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace cubrik
