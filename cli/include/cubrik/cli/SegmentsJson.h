#pragma once
// Segments as JSON, for other programs to read.
#include <string>

#include "cubrik/builder/SegmentBox.h"

namespace cubrik::cli {

// {"segments":[...]}: each segment's room id, lo and hi, and, when it has them, its eight
// corners ("pts"), the ids of the solid it is built around ("around") and of the shaped box that
// moved its corners ("bent"), and its side against a turned solid ("inner").
std::string segmentsJson(const Segments& segs);

}  // namespace cubrik::cli
