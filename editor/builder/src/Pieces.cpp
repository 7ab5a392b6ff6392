#include "cubrik/builder/Pieces.h"

#include "cubrik/builder/SpanGrid.h"

namespace cubrik {
namespace {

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

SpanGrid gridOfRooms(const Blockout& b, const std::vector<int>& order) {
    std::vector<Span> boxes;
    boxes.reserve(order.size());
    for (int i : order) boxes.push_back(span(*b.rooms[static_cast<std::size_t>(i)]));
    return SpanGrid(std::move(boxes));
}

SpanGrid gridOfParts(const SolidParts& parts) {
    std::vector<Span> boxes;
    boxes.reserve(parts.size());
    for (const SolidPart& p : parts) boxes.push_back(p.box);
    return SpanGrid(std::move(boxes));
}

}  // namespace

// Only boxes that overlap a room can change what is left of it, and subtracting the others
// changes nothing; so taking just the nearby ones, in the same order, gives the same pieces.
Pieces piecesOf(const Blockout& b, const SolidParts& parts) {
    const std::vector<int> order = spaceOrder(b);
    const SpanGrid rooms = gridOfRooms(b, order);
    const SpanGrid solids = gridOfParts(parts);
    std::vector<std::size_t> firstPiece(order.size() + 1, 0);  // pieces of order[p] start here
    Pieces pieces;
    std::vector<int> near;
    std::vector<Span> left;
    for (std::size_t p = 0; p < order.size(); ++p) {
        const Span whole = rooms.box(static_cast<int>(p));
        left.assign(1, whole);
        solids.near(whole, near);
        for (int n : near) {
            const SolidPart& part = parts[static_cast<std::size_t>(n)];
            if (part.at > order[p]) subtractFrom(left, part.box);
        }
        // Pieces of each room are listed together, so rooms in order give pieces in order.
        rooms.near(whole, near);
        for (int q : near) {
            if (static_cast<std::size_t>(q) >= p) break;
            if (!overlaps(rooms.box(q), whole)) continue;
            for (std::size_t i = firstPiece[q]; i < firstPiece[q + 1] && !left.empty(); ++i)
                subtractFrom(left, pieces[i].box);
        }
        const RoomRef& room = b.rooms[static_cast<std::size_t>(order[p])];
        for (const Span& s : left) pieces.push_back({s, room});
        firstPiece[p + 1] = pieces.size();
    }
    return pieces;
}

}  // namespace cubrik
