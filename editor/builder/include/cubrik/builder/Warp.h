#pragma once
// Bending segments onto shaped boxes: the last step of building the segments.
#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

// Moves every corner in or on a shaped, unturned box onto its shape, in place: a shaped room's
// own corners, and any corner on or in a shaped solid's box; the last drawn shape holding a
// point wins. A segment with a corner taken gets pts and, if it has none yet, bent; its span
// stays as it was cut. A segment built around a turned solid moves only the corners it shares
// with plain segments.
void warp(const Blockout& b, Segments& segs);

}  // namespace cubrik
