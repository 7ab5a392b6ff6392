#pragma once
// Which packs may be asked for: checked before any path or address is built from them.
#include <string_view>

namespace cubrik::host::textures {

inline constexpr const char* NO_SUCH_TEXTURES = "No such textures.";

// A version from 1 to 1000 and the name "d1", or "d2-" and up to 17 of 0-9 and a-z.
bool validPackIdentity(long long version, std::string_view name);

}  // namespace cubrik::host::textures
