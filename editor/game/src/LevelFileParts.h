#pragma once
// The steps of writing a level file, one per part of the file.
#include "cubrik/game/ByteWriter.h"
#include "cubrik/game/Level.h"

namespace cubrik::level_file {

// The segments, from the side mask to the textures, and the extra blocks of versions 6 and up.
void writeSegments(ByteWriter& w, const Level& level);

// The game-data header, the preamble and the sections; the header's offsets and counts are
// filled in as the sections are written.
void writeGameData(ByteWriter& w, const Level& level);

}  // namespace cubrik::level_file
