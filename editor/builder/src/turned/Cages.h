#pragma once
// The clear space each turned solid is built in, taken out of the pieces of space, and the
// segments that fill it.
#include <optional>
#include <vector>

#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Contacts.h"
#include "cubrik/builder/Cuts.h"
#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/SolidParts.h"

namespace cubrik {

struct TakenCage {
    Span box;
    RoomRef solid;
    RoomRef room;            // the room whose piece held the cage's middle
    std::optional<int> per;  // set for a tight cage: even pieces each way
    int tries = 0;           // a tight cage: the relaxed fills its search may try on each footing
};

// For each turned real solid in drawing order, the first of its clearances that is free, else
// its tight cage at its pick. Every piece is cut by each cage in place, as it is taken; the
// cages come back in the order taken (the caller appends them as pieces).
std::vector<TakenCage> takeCages(const Blockout& b, Pieces& pieces, const Pick& pick);

// The cuts of each cage piece (the last cages.size() pieces): even cuts snapped to what the
// piece is cut at so far and to the solid's own box for a tight cage, else the cage's own.
void addCageCuts(const std::vector<TakenCage>& cages, std::size_t firstCage, CutSets& cuts);

// The cages filled: tight cages by their best radial fill, against their openings; others by
// rings, convex or not. Gives the solids whose tight cage came out unsound.
std::vector<const Room*> fillCages(const std::vector<TakenCage>& cages, std::size_t firstCage,
                                   const Contacts& contacts, const Pieces& pieces,
                                   const CutSets& cuts, Segments& segs);

}  // namespace cubrik
