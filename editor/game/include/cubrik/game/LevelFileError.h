#pragma once
// The failure of building or writing a level file.
#include <string>
#include <utility>

#include "cubrik/NamedError.h"

namespace cubrik {

using LevelFileError = NamedError<"LevelFileError">;

inline LevelFileError levelFileError(std::string message) { return LevelFileError(std::move(message)); }

}  // namespace cubrik
