#pragma once
// Writing a block-out as a document's `level` object, and the test of whether two block-out
// states are the same level.
#include <string>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/JsonWriter.h"

namespace cubrik {

// Writes b as an object: name, light, rooms, then id, maxSegment and things when it has them. Each room
// has its id, name, place, size and theme, and the other fields when they differ from the
// defaults the reader gives.
void writeLevel(JsonWriter& w, const Blockout& b);

// Writes one room as writeLevel does.
void writeRoom(JsonWriter& w, const Room& r);

// Writes one thing as writeLevel does; one the editor doesn't know, as it was read.
void writeThing(JsonWriter& w, const Thing& t);

// The level as compact JSON.
std::string levelText(const Blockout& b);

// The compact JSON of [rooms, light, maxSegment], and things when there are any: what makes two
// states the same level.
std::string sameLevelKey(const Blockout& b);

// True when a and b are the same level: their name and id don't count.
bool sameLevel(const Blockout& a, const Blockout& b);

}  // namespace cubrik
