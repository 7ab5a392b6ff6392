#pragma once
// Texturing the sides that lie against a turned box, face by face, so that the tiles meet
// across its edges.
#include <span>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

// Sets the uv (and plain) of every inner side of these segments, built around the solid, from
// where its corners are: each face of the box mapped as its own, turned and shifted so that
// faces meet along the edges that matter most; a side folded over an edge carries one face's
// mapping round it. A top or bottom with a side folded onto a wall face is textured as a wall.
void textureAround(std::span<SegmentBox> segs, const Room& solid);

}  // namespace cubrik
