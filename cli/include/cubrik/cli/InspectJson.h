#pragma once
// A level file as the fly-through reads it, as JSON.
#include <string>

#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik::cli {

// {"version", "segments", "positions", "verts", "children", "base", "overlay", "uvl",
// "wallType", "objects" (each "type", "id", "segment", "pos", "orient", "size", "vclip"),
// "radius"}: every field of the textured level, arrays flat as the level holds them.
std::string texturedJson(const TexturedLevel& level);

// The same, and for a level of the first game its game data as the game reads it, under
// "game": "version", "sections" (each section's "offset", "count" and "size" as the header
// declares them, by name), "objects" (each record's "type", "id", "control", "movement",
// "render", "segment", "size", and its "behavior", "count", "model" or "vclip" when its blocks
// hold one), "walls" (each "segment", "side", "type", "flags", "state", "trigger", "clip",
// "keys", "linked"), "triggers" (each "type", "flags", "value", "time", "links" and the used
// "segs" and "sides"), "reactor" ("links", "segs", "sides") and "specials" (each segment with
// special fields: "segment", "special", "matcen", "value").
std::string texturedJson(const TexturedLevel& level, const GameRecords* game);

}  // namespace cubrik::cli
