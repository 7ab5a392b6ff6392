#pragma once
// The clear space around a turned solid, and whether the solid meets a box.
#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// The turned box with margin units clear all round, out to whole units.
Span cageOf(const Room& r, double margin);

// The box the turned solid's box reaches, out to whole units, and a unit more.
Span reachOf(const Room& r);

// Whether the turned solid's box and the span share volume, more than touching (the span is
// taken 0.01 smaller each way). Testing many spans, make the frame once.
bool meetsTurned(const Frame& f, const Span& s);
bool meetsTurned(const Room& r, const Span& s);

}  // namespace cubrik
