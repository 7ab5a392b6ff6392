#include <cstdint>

#include "ProblemsParts.h"
#include "cubrik/builder/PointKey.h"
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
        if (segs[i].room == segs[j].room) return false;
        const std::optional<BoxWall> wall = wallBetween(segs[i], segs[j], side);
        return wall && wall->kind == SideKind::Grate;
    });
    return r;
}

int distinctCorners(const Segments& segs) {
    // Open addressing over the keys, at most half full; the slot comes from the high bits of
    // the hash's product with the golden ratio, as points on a grid hash weakly in the low ones.
    int bits = 4;
    while ((std::size_t{1} << bits) < segs.size() * 16) ++bits;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::vector<PointKey> slots(mask + 1);
    std::vector<char> used(mask + 1, 0);
    int count = 0;
    for (const SegmentBox& s : segs)
        for (int c = 0; c < 8; ++c) {
            const PointKey key = pointKey(cornerAt(s, c));
            std::size_t at = static_cast<std::size_t>(
                (std::uint64_t{PointKeyHash{}(key)} * 0x9E3779B97F4A7C15ull) >> (64 - bits));
            while (used[at] && !(slots[at] == key)) at = (at + 1) & mask;
            if (used[at]) continue;
            used[at] = 1;
            slots[at] = key;
            ++count;
        }
    return count;
}

int wallRecords(const Segments& segs, const FaceMap& faces) {
    int count = 0;
    for (std::size_t n = 0; n < segs.size(); ++n) {
        const int i = static_cast<int>(n);
        for (int side = 0; side < 6; ++side)
            for (const SideRef& r : faces.sidesAt(i, side)) {
                if (r.segment == i) continue;
                // The level links a side to the first other segment on its face.
                if (wallBetween(segs[n], segs[r.segment], side)) ++count;
                break;
            }
    }
    return count;
}

}  // namespace cubrik::problems_detail
