#pragma once
// Rings of segments between a turned solid and a cage with room all round it, each ring turning
// part of the way from the solid to the cage so that none leans too far to stay convex.
#include <optional>

#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/turned/Margins.h"

namespace cubrik {

// The cage (with the room its segments belong to) filled around the solid in the fewest rings,
// up to most, that leave every segment convex by 0.01. Nothing when no count does, unless
// anyway, which gives the most rings regardless. Segments come face by face (x low, x high,
// y low, ...), piece by piece, ring by ring outward; ring 0 has its side against the solid.
std::optional<Segments> wedges(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                               const RoomRef& solid, bool anyway = false, int most = RINGS);

// The fewest rings, up to most, in which the cage fills convexly; nothing when none does.
// What wedges does without building the segments' records.
std::optional<int> fewestRings(const Span& cage, const AxisCuts& cuts, const Room& solid,
                               int most = RINGS);

}  // namespace cubrik
