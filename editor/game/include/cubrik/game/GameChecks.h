#pragma once
// The game's own tests of a segment, as it loads a level: how it takes each side (whole, or
// split along a diagonal, from the vertex numbers and the tolerance of 250/65536), whether it
// finds the segment's middle inside every side, and whether its editor finds the corners of
// every side winding round the inside. A segment that fails them misplaces the player and
// shots, or shows the editor a broken segment.
#include <array>
#include <optional>

#include "cubrik/builder/SegmentBox.h"
#include "cubrik/game/GameView.h"
#include "cubrik/game/Level.h"

namespace cubrik {

// Under this thickness (its middle's least distance to a side, twice) a segment is paper-thin.
inline constexpr double THIN = 0.5;

// How the game takes each side of a segment when it loads the level: a side within FLAT of a
// plane is whole; one that isn't is split, and kept whole after all when its two triangles
// don't fold one way by more than FLAT.
SideSplits loadedSplits(const Level& level, int segment);

// What the game's tests find wrong with a segment.
struct GameFaults {
    bool middleOutside = false;  // its middle lies behind some side, as the game tests points
    bool twisted = false;        // some side's corners don't wind round the inside
    bool thin = false;           // thinner than THIN
    bool any() const { return middleOutside || twisted || thin; }
    friend bool operator==(const GameFaults&, const GameFaults&) = default;
};

GameFaults gameFaults(const Level& level, int segment);

// The level's corners numbered as the level file numbers them, each side's segment beyond it,
// and the sides' splits settled as the file has them: what the game's tests look at. Nothing
// when a corner lies past the file's reach.
std::optional<Level> levelShape(const Segments& segs);

}  // namespace cubrik
