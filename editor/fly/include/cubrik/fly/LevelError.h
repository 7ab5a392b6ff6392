#pragma once
// The failure of reading a level file for the fly-through.
#include <string>
#include <utility>

#include "cubrik/NamedError.h"

namespace cubrik {

using LevelError = NamedError<"LevelError">;

inline LevelError levelError(std::string message) { return LevelError(std::move(message)); }

}  // namespace cubrik
