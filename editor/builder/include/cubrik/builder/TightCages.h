#pragma once
// Cages for a turned solid by a wall: cut back at the walls it runs through, then grown into
// what space there is.
#include <functional>
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// The parts of a box that are not clear space (none when it is all clear), in a fixed order.
using BlockedParts = std::function<std::vector<Span>(const Span&)>;
// Whether a box may be taken as clear space.
using FreeTest = std::function<bool(const Span&)>;

struct TightCage {
    Span cage;
    int per = 2;  // even pieces each way it is cut into
    friend bool operator==(const TightCage&, const TightCage&) = default;
};

// The box the solid reaches, cut back at every wall it goes through; nothing when no cut short
// of its middle clears the walls, or when what is cut off holds space the solid runs into.
std::optional<Span> throughWalls(const Room& r, const BlockedParts& blocked);

// The tight cages to try in order, each with its pieces each way; empty when there is no least
// cage or it is not free. Without blocked, a box that is not free is blocked as a whole.
std::vector<TightCage> tightCages(const Room& r, const FreeTest& free,
                                  const BlockedParts& blocked = {});

}  // namespace cubrik
