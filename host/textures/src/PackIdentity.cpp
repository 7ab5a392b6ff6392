/*
 * Checks a pack's version and name against the allowed forms.
 */
#include "cubrik/host/textures/PackIdentity.h"

#include <algorithm>

namespace cubrik::host::textures {

bool validPackIdentity(long long version, std::string_view name) {
    if (version < 1 || version > 1000) return false;
    if (name == "d1") return true;
    // The size bounds allow "d2-" plus 0 to 17 characters; a bare "d2-" passes.
    if (name.size() < 3 || name.size() > 20 || !name.starts_with("d2-")) return false;
    return std::all_of(name.begin() + 3, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace cubrik::host::textures
