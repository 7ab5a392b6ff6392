#pragma once
// What every edit must keep to, so that the editor never saves a level its own reader refuses:
// the ranges the reader checks numbers against, and the one clamp that brings a room within them.
#include <cstddef>
#include <string_view>

#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Limits.h"

namespace cubrik {

// A closed range of numbers. A number that isn't finite never lies within one.
struct Bound {
    double lo, hi;

    constexpr bool holds(double v) const { return v >= lo && v <= hi; }
    // v moved to the nearer end when it lies outside (as std::clamp).
    constexpr double clamp(double v) const { return v < lo ? lo : hi < v ? hi : v; }
};

inline constexpr Bound POSITION_BOUND{-MAX_POSITION, MAX_POSITION};  // x, y, z
inline constexpr Bound SIZE_BOUND{1, MAX_SIZE};                      // w, h, d
inline constexpr Bound TURN_BOUND{-MAX_TURN, MAX_TURN};              // each turn angle
inline constexpr Bound SIDE_COUNT_BOUND{MIN_SIDE_COUNT, MAX_SIDE_COUNT};
inline constexpr Bound SEGMENT_SIZE_BOUND{0, MAX_SEGMENT_SIZE};      // maxSegment
inline constexpr Bound LIGHT_BOUND{LEAST_LIGHT, 1};                  // the level's light

inline constexpr std::string_view TOO_MANY_BOXES = "A level holds up to 2000 boxes.";

// True when the text is at most `chars` characters long (a level's or a room's name or id).
bool fitsChars(std::string_view text, std::size_t chars);

// True when the room's position and sizes lie within their bounds.
bool placeInBounds(const Room& r);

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
