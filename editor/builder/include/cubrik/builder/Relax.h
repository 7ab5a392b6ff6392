#pragma once
// Moving the corners that segments share until every segment is convex by a margin.
#include <functional>
#include <span>
#include <unordered_set>

#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// Where a corner (by the key of its first position) may go when a move proposes a position:
// for instance held on the face of a cage it lies on.
using KeepRule = std::function<V3(const PointKey& corner, V3 proposed)>;
// Corners, by the keys of their positions, that may not move.
using PinnedCorners = std::unordered_set<PointKey, PointKeyHash>;

inline constexpr double RELAX_GOAL = 0.05;
inline constexpr int RELAX_BUDGET = 3000;
// How convex every segment must end for the relaxation to count as done.
inline constexpr double RELAXED = 0.01;

// What a relaxation did.
struct Relaxed {
    bool convex = false;  // every segment ended with convexity at least RELAXED
    int rounds = 0;       // rounds taken, at most the budget
    int moves = 0;        // rounds in which a corner moved
};

// Moves the unpinned corners of the worst segment, a round at a time and only where no
// segment that uses the corner gets worse, until every segment is convex by the goal, every
// one below it is stuck, or the budget of rounds runs out. Segments without corners of their
// own start from their spans' corners. Each segment ends with its corners on the fixed-point
// grid, and its lo and hi around them. Never fails: it stops with the best it reached.
// With patience, it also stops once the least convexity of all, still below RELAXED, has not
// risen for that many rounds: from there a relaxation hardly ever ends convex.
Relaxed relaxCounted(std::span<SegmentBox> segs, const PinnedCorners& pinned = {},
                     double goal = RELAX_GOAL, int budget = RELAX_BUDGET,
                     const KeepRule& keep = {}, int patience = 0);

// The same, giving whether every segment ended convex by RELAXED.
bool relax(std::span<SegmentBox> segs, const PinnedCorners& pinned = {}, double goal = RELAX_GOAL,
           int budget = RELAX_BUDGET, const KeepRule& keep = {}, int patience = 0);

}  // namespace cubrik
