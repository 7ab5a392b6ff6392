#include "cubrik/builder/Pieces.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cubrik/builder/SpanTree.h"

namespace cubrik {
namespace {

// Up to this many earlier pieces against a room are taken out one by one; past it, a tree of
// them finds the ones that matter.
constexpr std::size_t FEW = 16;

// The rooms that make space, walled ones first: a walled room keeps its space where it runs
// through other rooms. Each is given by its place in drawing order.
std::vector<int> spaceOrder(const Blockout& b) {
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < b.rooms.size(); ++i) {
            const Room& r = *b.rooms[i];
            if (r.solid || !real(r) || walled(r) != (pass == 0)) continue;
            order.push_back(static_cast<int>(i));
        }
    }
    return order;
}

SpanTree treeOfRooms(const Blockout& b, const std::vector<int>& order) {
    std::vector<Span> boxes;
    boxes.reserve(order.size());
    for (int i : order) boxes.push_back(span(*b.rooms[static_cast<std::size_t>(i)]));
    return SpanTree(std::move(boxes));
}

SpanTree treeOfParts(const SolidParts& parts) {
    std::vector<Span> boxes;
    boxes.reserve(parts.size());
    for (const SolidPart& p : parts) boxes.push_back(p.box);
    return SpanTree(std::move(boxes));
}

// The pieces made so far, room by room. A room with many pieces gets a tree of them once a
// later room needs them, so that the later rooms find the few they overlap quickly.
class PiecesSoFar {
public:
    explicit PiecesSoFar(std::size_t rooms) : first_(rooms + 1, 0) { trees_.resize(rooms); }

    void add(std::size_t room, const std::vector<Span>& boxes, const RoomRef& ref) {
        for (const Span& s : boxes) pieces_.push_back({s, ref});
        first_[room + 1] = pieces_.size();
    }

    // The pieces of the given rooms (ascending) that overlap whole, in piece order: each
    // room's pieces are listed together, so the rooms in order give them in order.
    std::vector<Span> overlapping(const std::vector<int>& rooms, const Span& whole) {
        std::vector<Span> out;
        for (int q : rooms) {
            const std::size_t first = first_[q], count = first_[q + 1] - first;
            if (count <= FEW) {
                for (std::size_t i = first; i < first + count; ++i)
                    if (overlaps(pieces_[i].box, whole)) out.push_back(pieces_[i].box);
                continue;
            }
            treeOf(q).near(whole, near_);
            for (int i : near_) {
                const Span& box = pieces_[first + static_cast<std::size_t>(i)].box;
                if (overlaps(box, whole)) out.push_back(box);
            }
        }
        return out;
    }

    std::size_t count() const { return pieces_.size(); }
    Pieces take() { return std::move(pieces_); }

private:
    const SpanTree& treeOf(int room) {
        auto& tree = trees_[static_cast<std::size_t>(room)];
        if (!tree) {
            std::vector<Span> boxes;
            for (std::size_t i = first_[room]; i < first_[room + 1]; ++i)
                boxes.push_back(pieces_[i].box);
            tree = std::make_unique<SpanTree>(std::move(boxes));
        }
        return *tree;
    }

    Pieces pieces_;
    std::vector<std::size_t> first_;  // room p's pieces are pieces_[first_[p], first_[p + 1])
    std::vector<std::unique_ptr<SpanTree>> trees_;
    std::vector<int> near_;
};

}  // namespace

// Only boxes that overlap a room can change what is left of it, and subtracting the others
// changes nothing; so taking just the nearby ones, in the same order, gives the same pieces.
Pieces piecesOf(const Blockout& b, const SolidParts& parts, std::size_t most) {
    const std::vector<int> order = spaceOrder(b);
    const SpanTree rooms = treeOfRooms(b, order);
    std::optional<SpanTree> solids;  // made when first needed
    PiecesSoFar made(order.size());
    std::vector<int> near;
    std::vector<Span> left;
    for (std::size_t p = 0; p < order.size() && made.count() <= most; ++p) {
        // One room cut up by many others could alone leave more than can be built.
        const std::size_t room = most - made.count();
        const Span whole = rooms.box(static_cast<int>(p));
        left.assign(1, whole);
        // Solid parts come by solid in drawing order: those drawn after the room are a tail.
        auto drawnAfter = std::partition_point(
            parts.begin(), parts.end(), [&](const SolidPart& s) { return s.at <= order[p]; });
        if (drawnAfter != parts.end()) {
            if (!solids) solids = treeOfParts(parts);
            subtractAll(left, *solids, static_cast<int>(drawnAfter - parts.begin()) - 1, room);
        }
        if (!left.empty()) {
            rooms.near(whole, near, 0, static_cast<int>(p));
            std::vector<Span> earlier = made.overlapping(near, whole);
            if (earlier.size() <= FEW) {
                for (const Span& e : earlier) subtractFrom(left, e);
            } else {
                subtractAll(left, SpanTree(std::move(earlier)), -1, room);
            }
        }
        made.add(p, left, b.rooms[static_cast<std::size_t>(order[p])]);
    }
    return made.take();
}

}  // namespace cubrik
