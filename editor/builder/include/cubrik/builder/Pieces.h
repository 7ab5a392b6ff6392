#pragma once
// Pieces of space: the rooms split so that no two overlap, before they are cut into segments.
#include <cstddef>
#include <limits>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SolidParts.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// A part of one room's space that overlaps no other piece. Pieces are listed in the order of
// the segments made from them.
struct Piece {
    Span box;
    RoomRef room;
};
using Pieces = std::vector<Piece>;

// Walled rooms first, then the others, each in drawing order; solids and rooms that are not
// real give none. Each room gives what is left of it without the solid parts drawn after it
// and without the pieces made before it, in the order the subtraction leaves them. Each piece
// makes at least one segment: once more than `most` are made, the rest are not worked out.
Pieces piecesOf(const Blockout& b, const SolidParts& parts,
                std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace cubrik
