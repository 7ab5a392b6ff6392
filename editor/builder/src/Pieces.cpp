#include "cubrik/builder/Pieces.h"

#include <algorithm>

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

// The pieces already made that overlap whole, in piece order. Each room's pieces are listed
// together, so going through the earlier rooms near it in order gives them in order.
std::vector<Span> earlierPieces(const Pieces& pieces, const std::vector<std::size_t>& firstPiece,
                                const std::vector<int>& rooms, std::size_t before,
                                const Span& whole) {
    std::vector<Span> out;
    for (int q : rooms) {
        if (static_cast<std::size_t>(q) >= before) break;
        for (std::size_t i = firstPiece[q]; i < firstPiece[q + 1]; ++i)
            if (overlaps(pieces[i].box, whole)) out.push_back(pieces[i].box);
    }
    return out;
}

}  // namespace

// Only boxes that overlap a room can change what is left of it, and subtracting the others
// changes nothing; so taking just the nearby ones, in the same order, gives the same pieces.
Pieces piecesOf(const Blockout& b, const SolidParts& parts) {
    const std::vector<int> order = spaceOrder(b);
    const SpanTree rooms = treeOfRooms(b, order);
    const SpanTree solids = treeOfParts(parts);
    std::vector<std::size_t> firstPiece(order.size() + 1, 0);  // pieces of order[p] start here
    Pieces pieces;
    std::vector<int> near;
    std::vector<Span> left;
    for (std::size_t p = 0; p < order.size(); ++p) {
        const Span whole = rooms.box(static_cast<int>(p));
        left.assign(1, whole);
        // Solid parts come by solid in drawing order: those drawn after the room are a tail.
        auto drawnAfter = std::partition_point(
            parts.begin(), parts.end(), [&](const SolidPart& s) { return s.at <= order[p]; });
        subtractAll(left, solids, static_cast<int>(drawnAfter - parts.begin()) - 1);
        rooms.near(whole, near);
        std::vector<Span> earlier = earlierPieces(pieces, firstPiece, near, p, whole);
        if (earlier.size() <= FEW) {
            for (const Span& e : earlier) subtractFrom(left, e);
        } else {
            subtractAll(left, SpanTree(std::move(earlier)), -1);
        }
        const RoomRef& room = b.rooms[static_cast<std::size_t>(order[p])];
        for (const Span& s : left) pieces.push_back({s, room});
        firstPiece[p + 1] = pieces.size();
    }
    return pieces;
}

}  // namespace cubrik
