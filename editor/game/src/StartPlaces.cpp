// Where the player starts go: half a cell above the middle of the floor of each of the first
// eight boxes that own segments, plain rooms before grate and illusion boxes.
#include <algorithm>
#include <unordered_map>

#include "BuildLevelParts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/game/PlayerStart.h"

namespace cubrik {
namespace {

// Each box's segments, in order, by box.
using SegmentsByRoom = std::unordered_map<const Room*, std::vector<int>>;

SegmentsByRoom segmentsByRoom(const Segments& segs) {
    SegmentsByRoom by;
    for (std::size_t i = 0; i < segs.size(); ++i)
        by[segs[i].room.get()].push_back(static_cast<int>(i));
    return by;
}

// The boxes that get a start, in drawing order.
std::vector<const Room*> startBoxes(const Blockout& b, const SegmentsByRoom& by) {
    std::vector<const Room*> open;
    for (const RoomRef& r : b.rooms)
        if (by.contains(r.get())) open.push_back(r.get());
    const bool anyPlain = std::any_of(open.begin(), open.end(), [](const Room* r) { return !walled(*r); });
    if (anyPlain) std::erase_if(open, [](const Room* r) { return walled(*r); });
    if (open.size() > MAX_PLAYER_STARTS) open.resize(MAX_PLAYER_STARTS);
    return open;
}

bool holds(const SegmentBox& s, V3 p) {
    for (int k = 0; k < 3; ++k)
        if (p[k] < s.lo[k] || p[k] > s.hi[k]) return false;
    return true;
}

V3 middleOf(const SegmentBox& s) {
    V3 sum;
    for (const V3& c : segmentCorners(s)) sum = sum + c;
    return sum / 8.0;
}

// The same spot among a bent segment's own corners as the place is in its span.
V3 amongCorners(const SegmentBox& s, V3 place) {
    V3 t;
    for (int k = 0; k < 3; ++k) {
        const double along = s.hi[k] - s.lo[k];
        t[k] = along > 0 ? (place[k] - s.lo[k]) / along : 0;
    }
    V3 out;
    for (int c = 0; c < 8; ++c) {
        double weight = 1;
        for (int k = 0; k < 3; ++k) weight *= CORNER[c][k] ? t[k] : 1 - t[k];
        out = out + (*s.pts)[c] * weight;
    }
    return out;
}

struct Start {
    int segment;
    V3 place;
};

Start startIn(const Room& r, const std::vector<int>& own, const Segments& segs) {
    const V3 place = {r.x + r.w / 2.0, r.y + std::min(10.0, r.h / 2.0), r.z + r.d / 2.0};
    for (int i : own)
        if (!segs[i].around && holds(segs[i], place))
            return {i, segs[i].pts ? amongCorners(segs[i], place) : place};
    // A solid fills the middle of the box.
    auto free = std::find_if(own.begin(), own.end(), [&](int i) { return !segs[i].around; });
    const int i = free != own.end() ? *free : own.front();
    return {i, middleOf(segs[i])};
}

}  // namespace

std::vector<Object> placeStarts(const Blockout& b, const Segments& segs) {
    const SegmentsByRoom by = segmentsByRoom(segs);
    std::vector<Object> starts;
    for (const Room* r : startBoxes(b, by)) {
        const Start s = startIn(*r, by.at(r), segs);
        starts.push_back({playerStart(static_cast<int>(starts.size()), s.segment, s.place)});
    }
    return starts;
}

}  // namespace cubrik
