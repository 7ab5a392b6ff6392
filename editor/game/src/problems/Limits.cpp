// What the original games count against their limits, counted as the level file will hold it.
#include <cstdint>

#include <algorithm>

#include "BuildLevelParts.h"
#include "ProblemsParts.h"
#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/WallBetween.h"

namespace cubrik::problems_detail {
namespace {

void addOnce(std::vector<RoomRef>& rooms, const RoomRef& r) {
    if (r && std::find(rooms.begin(), rooms.end(), r) == rooms.end()) rooms.push_back(r);
}

}  // namespace

FileCorners fileCorners(const Segments& segs) {
    FileCorners out;
    // Open addressing over numbers of the keys met, at most half full; the slot comes from the
    // high bits of the hash's product with the golden ratio, as points on a grid hash weakly in
    // the low ones.
    int bits = 4;
    while ((std::size_t{1} << bits) < segs.size() * 16) ++bits;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::vector<int> slots(mask + 1, -1);
    std::vector<PointKey> keys;
    keys.reserve(segs.size() * 4);
    for (const SegmentBox& s : segs)
        for (int c = 0; c < 8; ++c) {
            const PointKey key = pointKey(cornerAt(s, c));
            std::size_t at = static_cast<std::size_t>(
                (std::uint64_t{PointKeyHash{}(key)} * 0x9E3779B97F4A7C15ull) >> (64 - bits));
            while (slots[at] >= 0 && !(keys[slots[at]] == key)) at = (at + 1) & mask;
            if (slots[at] >= 0) continue;
            slots[at] = static_cast<int>(keys.size());
            keys.push_back(key);
            // The file checks a corner's reach when it first meets it, naming that segment's box.
            if (!withinReach(cornerAt(s, c))) addOnce(out.outOfReach, s.room);
        }
    out.count = static_cast<int>(keys.size());
    return out;
}

FileSides fileSides(const Segments& segs, const FaceMap& faces) {
    FileSides out;
    for (std::size_t n = 0; n < segs.size(); ++n) {
        const int i = static_cast<int>(n);
        for (int side = 0; side < 6; ++side) {
            // The level links a side to the first other segment on its face; an opening there
            // has no texture.
            const SideRef* other = nullptr;
            for (const SideRef& r : faces.sidesAt(i, side))
                if (r.segment != i) {
                    other = &r;
                    break;
                }
            if (other) {
                if (!wallBetween(segs[n], segs[other->segment], side)) continue;
                ++out.walls;
            }
            if (!sideTextureFits(segs[n], side)) addOnce(out.untextured, texturedBox(segs[n]));
        }
    }
    return out;
}

}  // namespace cubrik::problems_detail
