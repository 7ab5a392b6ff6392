#pragma once
// Writing a level record as the bytes of a Descent level file.
#include "cubrik/Result.h"
#include "cubrik/game/Level.h"
#include "cubrik/game/LevelFileError.h"

namespace cubrik {

inline constexpr int LEVEL_VERSION_MIN = 1;
inline constexpr int LEVEL_VERSION_MAX = 8;

// The file's bytes, in one pass. Fails, before writing anything, only when the record's version
// is not one of 1 to 8; every other value is written as it stands, cut to its width.
Result<Bytes> writeLevelFile(const Level& level);

}  // namespace cubrik
