#pragma once
// Which texture a closed side gets: its theme's floor, wall or ceiling, by the way it looks.
#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

// How near level (cos 30 degrees) a turned solid's top or bottom has to be to be textured as a
// floor or ceiling rather than as a wall.
inline constexpr double LEVEL = 0.86602540378443864676;

// The theme's ceiling texture for the top side, its floor texture for the bottom, else its wall.
int textureFor(ThemeId theme, int side);

// The side a segment's side is textured as: its own, except a side against a turned solid that
// takes the look of the solid's face it lies on.
int lookOf(const SegmentBox& s, int side);

// The texture number of a closed side of a segment in this theme.
int sideTexture(ThemeId theme, const SegmentBox& s, int side);

}  // namespace cubrik
