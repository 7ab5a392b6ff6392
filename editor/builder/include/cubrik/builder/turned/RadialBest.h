#pragma once
// Choosing the best radial fill of a tight cage: every set of choices tried in a fixed order,
// each relaxed and finished, the best kept (sound first, then flat, then keeping the solid's
// corners, then straight), and cached by solid and cage.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/turned/TrueEdges.h"

namespace cubrik {

// Where a cage face meets other segments: the face on axis k at place `at`, and the rectangle
// shared (lo and hi; their k coordinates are `at`).
struct Opening {
    int axis = 0;
    double at = 0;
    V3 lo, hi;
    friend bool operator==(const Opening&, const Opening&) = default;
};

struct RadialBest {
    Segments segs;       // none when it is unsound
    bool sound = false;  // every segment is sound
};

// Fills cached, at most: the cache is emptied, not trimmed, when it is full. A solid searches up
// to a few dozen cages, and a level's rebuild after an edit elsewhere wants all of them kept.
inline constexpr std::size_t RADIAL_FILLS_KEPT = 500;

// Relaxed fills tried in one search of a cage (and on each footing): the likeliest choices come
// first, and a cage that none of them suits rarely suits a later one, while each costs a
// relaxation.
inline constexpr int MOST_FILL_TRIES = 16;

// The best radial fill of the cage (with the room its segments belong to) around the solid,
// relaxing each try with relax, making at most mostTries of them on each footing; nothing when
// no choice gives a fill. Cached: a second request
// for the same solid, cage, cuts and openings gives copies of the cached segments, with this
// request's room and solid, and does no fill work.
std::optional<RadialBest> radialBest(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                                     const RoomRef& solid, const std::vector<Opening>& openings,
                                     const Relaxer& relax, int mostTries = MOST_FILL_TRIES);

// The relaxation a fill is finished with in the build: towards convexity by 0.03, in up to
// 4000 moves.
void relaxFill(std::span<SegmentBox> segs, const PointKeys& pinned, const CornerRule& keep);

// How many cages' fills are cached, and a way to forget them all (for measuring).
std::size_t radialFillsCached();
void forgetRadialFills();

}  // namespace cubrik
