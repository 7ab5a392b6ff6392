#pragma once
// Choosing the best radial fill of a tight cage: every set of choices tried in a fixed order,
// each relaxed and finished, the best kept (sound first, then flat, then keeping the solid's
// corners, then straight), and cached by solid and cage.
#include <array>
#include <cstddef>
#include <limits>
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

// Relaxed fills tried in one search of a cage (and on each footing): the likeliest choices come
// first, and a cage that none of them suits rarely suits a later one, while each costs a
// relaxation.
inline constexpr int MOST_FILL_TRIES = 16;

// The choices a fill is made with.
struct FillChoice {
    int rings = 2;
    std::array<int, 2> pair{1, 1};
    bool whole = true, flat = true, outlined = true;
    double lift = 0;
    bool throughMiddle = false;
    bool alongFootprint = false;
    bool ownWay = false;
    friend bool operator==(const FillChoice&, const FillChoice&) = default;
};

// A choice that suited a cage, and the flaws its fill had there: sound segments the game's
// editor takes as twisted, sides that fold off the solid's faces, solid corners lost.
struct FillHint {
    FillChoice choice;
    int twisted = 0, folds = 0, lost = 0;
    friend bool operator==(const FillHint&, const FillHint&) = default;
};

struct RadialBest {
    Segments segs;       // none when it is unsound
    bool sound = false;  // every segment is sound
    FillHint made;       // what the kept fill was made with, and its flaws
};

// How far a search goes: at most mostTries relaxed fills on each footing and budget in all. A
// hint (what suited the same cage before the cuts around it moved) is tried first, and ends the
// search when its fill comes out sound with no more flaws than before.
struct FillLimits {
    int mostTries = MOST_FILL_TRIES;
    int budget = std::numeric_limits<int>::max();
    std::optional<FillHint> hint;
};

// Fills cached, at most: the cache is emptied, not trimmed, when it is full. A solid searches up
// to a few dozen cages, and a level's rebuild after an edit elsewhere wants all of them kept.
inline constexpr std::size_t RADIAL_FILLS_KEPT = 500;

// The best radial fill of the cage (with the room its segments belong to) around the solid,
// relaxing each try with relax, as far as limits allow; nothing when no choice gives a fill.
// Cached: a second request for the same solid, cage, cuts, openings and limits gives copies of
// the cached segments, with this request's room and solid, and does no fill work. triesMade,
// when given, is set to the relaxed fills the search made, cached or not, so that what a caller
// charges for a search doesn't depend on what is cached.
std::optional<RadialBest> radialBest(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                                     const RoomRef& solid, const std::vector<Opening>& openings,
                                     const Relaxer& relax, const FillLimits& limits = {},
                                     int* triesMade = nullptr);

// The relaxation a fill is finished with in the build: towards convexity by 0.03, in up to
// 4000 moves.
void relaxFill(std::span<SegmentBox> segs, const PointKeys& pinned, const CornerRule& keep);

// How many cages' fills are cached, and a way to forget them all (for measuring).
std::size_t radialFillsCached();
void forgetRadialFills();

}  // namespace cubrik
