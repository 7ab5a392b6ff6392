#pragma once
// Reading a Descent level file back for the fly-through.
#include <cstdint>
#include <span>

#include "cubrik/Result.h"
#include "cubrik/fly/LevelError.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik {

inline constexpr int READ_VERSION_MIN = 1;
inline constexpr int READ_VERSION_MAX = 24;
// Level versions from here on are the source port's extended ones.
inline constexpr int EXTENDED_VERSION = 9;
inline constexpr int MAX_READ_SEGMENTS = 20000;

// The textured level in a level file of format version 1 to 24, in one pass. Fails with a
// LevelError's message when the file is not a level, is of another version, or its mine data is
// damaged or cut short; walls and objects that can't be read are left out, not failed on.
Result<TexturedLevel> readTextured(std::span<const std::uint8_t> bytes);

}  // namespace cubrik
