/*
 * Finds which segments a ship can get to from a start segment, using one breadth-first search run
 * twice. The `seen` run blocks nothing. The `flown` run blocks only a grate wall that
 * `wallBetween` finds between segments of two different boxes.
 */
#include "ProblemsParts.h"
#include "cubrik/builder/WallBetween.h"

namespace cubrik::problems_detail {
namespace {

// Visits every segment that shares a face with one already visited, from the start, except
// across faces that `blocked` closes.
template <class Blocked>
std::vector<char> search(const Segments& segs, const FaceMap& faces, int start, Blocked blocked) {
    std::vector<char> visited(segs.size(), 0);
    std::vector<int> queue;
    queue.reserve(segs.size());
    visited[start] = 1;
    queue.push_back(start);
    // The queue also records the visit order. `next` walks forward through it while pushes extend
    // it, so nothing is ever popped. A segment is marked before it is pushed, so it is queued at
    // most once.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int i = queue[next];
        for (int side = 0; side < 6; ++side)
            for (const SideRef& r : faces.sidesAt(i, side)) {
                if (visited[r.segment] || blocked(i, r.segment, side)) continue;
                visited[r.segment] = 1;
                queue.push_back(r.segment);
            }
    }
    return visited;
}

}  // namespace

Reach reachFrom(const Segments& segs, const FaceMap& faces, int start) {
    Reach r;
    r.seen = search(segs, faces, start, [](int, int, int) { return false; });
    r.flown = search(segs, faces, start, [&](int i, int j, int side) {
        // Two segments of the same box are always joined; only a face between two boxes is checked
        // for a grate.
        if (segs[i].room == segs[j].room) return false;
        const std::optional<BoxWall> wall = wallBetween(segs[i], segs[j], side);
        return wall && wall->kind == SideKind::Grate;
    });
    return r;
}

}  // namespace cubrik::problems_detail
