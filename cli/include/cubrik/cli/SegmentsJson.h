#pragma once
// Segments as JSON, for other programs to read.
#include <string>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik::cli {

// {"segments":[...]}: each segment's room id, lo and hi, and, when it has them, its eight
// corners ("pts"), the ids of the solid it is built around ("around") and of the shaped box that
// moved its corners ("bent"), and its side against a turned solid ("inner").
std::string segmentsJson(const Segments& segs);
// The same, and when the level has things, "things" after the segments: each one's "id",
// "kind", "type" (a robot's or powerup's), "at", "facing" and the number of the segment that
// holds it ("segment", -1 when none does). Things of kinds the editor doesn't know are listed
// with their id and kind alone.
std::string segmentsJson(const Blockout& b, const Segments& segs);

}  // namespace cubrik::cli
