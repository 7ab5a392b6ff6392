#pragma once
// What every edit must keep to, so that the editor never saves a level its own reader refuses.
#include <string_view>

#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"

namespace cubrik {

inline constexpr std::string_view TOO_MANY_BOXES = "A level holds up to 2000 boxes.";

// The room brought within the bounds: positions within -30000..30000, sizes within 1..30000,
// turn angles within -360..360 (the same turn), side counts within 3..64, id and name cut to 60
// characters. Numbers that aren't finite become the nearest sensible value.
Room inBounds(Room r);
bool isInBounds(const Room& r);

// `next` with every room and level value within the bounds; rooms that are already within them
// are shared, and when nothing needed a change `next` itself is given back. Rooms at the same
// place and pointer as in `previous` are taken as checked. Fails with TOO_MANY_BOXES past 2000.
Result<BlockoutRef> keepInBounds(const BlockoutRef& next, const Blockout* previous = nullptr);

}  // namespace cubrik
