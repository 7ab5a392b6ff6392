#pragma once
// A level file as the fly-through reads it, as JSON.
#include <string>

#include "cubrik/fly/TexturedLevel.h"

namespace cubrik::cli {

// {"version", "segments", "positions", "verts", "children", "base", "overlay", "uvl",
// "wallType", "objects" (each "type", "id", "segment", "pos", "orient", "size", "vclip"),
// "radius"}: every field of the textured level, arrays flat as the level holds them.
std::string texturedJson(const TexturedLevel& level);

}  // namespace cubrik::cli
