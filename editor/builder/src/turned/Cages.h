#pragma once
// The clear space each turned solid is built in, taken out of the pieces of space, and the
// segments that fill it.
#include <optional>
#include <unordered_map>
#include <vector>

#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Contacts.h"
#include "cubrik/builder/Cuts.h"
#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/SolidParts.h"
#include "cubrik/builder/turned/RadialBest.h"

namespace cubrik {

struct TakenCage {
    Span box;
    RoomRef solid;
    RoomRef room;            // the room whose piece held the cage's middle
    std::optional<int> per;  // set for a tight cage: even pieces each way
    FillLimits limits;       // a tight cage: how far its search goes
};

// The choice that suited a solid's tight cage, at that cage and number of pieces.
struct Suited {
    Span box;
    int per = 0;
    FillHint made;
};

// What the build keeps of each solid's searches over its retries.
struct SolidSearches {
    Pick pick;                                      // the tight cage each solid is at
    std::unordered_map<const Room*, int> spent;     // fills made on the cages it moved on from
    std::unordered_map<const Room*, Suited> suited;  // what suited its cage last time
    std::vector<const Room*> first;                  // taken before the others, in this order
};

// For each turned real solid in drawing order, the first of its clearances that is free, else
// its tight cage at its pick, unless its fill budget is spent. Every piece is cut by each cage in
// place, as it is taken; the cages come back in the order taken (the caller appends them as
// pieces).
std::vector<TakenCage> takeCages(const Blockout& b, Pieces& pieces, const SolidSearches& so);

// The cuts of each cage piece (the last cages.size() pieces): even cuts snapped to what the
// piece is cut at so far and to the solid's own box for a tight cage, else the cage's own.
void addCageCuts(const std::vector<TakenCage>& cages, std::size_t firstCage, CutSets& cuts);

// The cages filled: tight cages by their best radial fill, against their openings; others by
// rings, convex or not, up to the first tight cage that comes out unsound. Gives that cage's
// solid and the relaxed fills its search made, and what suited the sound ones.
struct Filled {
    const Room* unsound = nullptr;
    int unsoundTries = 0;
    std::unordered_map<const Room*, Suited> suited;
};
Filled fillCages(const std::vector<TakenCage>& cages, std::size_t firstCage,
                 const Contacts& contacts, const Pieces& pieces, const CutSets& cuts,
                 Segments& segs);

}  // namespace cubrik
