#include "cubrik/builder/Contacts.h"

#include <algorithm>

#include "cubrik/builder/SpanTree.h"

namespace cubrik {

std::optional<Touch> faceTouch(const Span& a, const Span& b) {
    for (int k = 0; k < 3; ++k) {
        if (a.hi[k] != b.lo[k] && b.hi[k] != a.lo[k]) continue;
        Touch t;
        t.k = k;
        bool open = true;
        for (int m = 0; m < 3; ++m) {
            if (m == k) continue;
            t.lo[m] = std::max(a.lo[m], b.lo[m]);
            t.hi[m] = std::min(a.hi[m], b.hi[m]);
            open = open && t.hi[m] > t.lo[m];
        }
        // Touching across k leaves no overlap on k, so no other axis can give a second face.
        return open ? std::optional<Touch>(t) : std::nullopt;
    }
    return std::nullopt;
}

// Each piece is compared only with the pieces near it, later ones in ascending order, which
// keeps the order of comparing every pair.
Contacts contactsOf(const Pieces& pieces) {
    std::vector<Span> boxes;
    boxes.reserve(pieces.size());
    for (const Piece& p : pieces) boxes.push_back(p.box);
    const SpanTree tree(std::move(boxes));
    Contacts contacts;
    std::vector<int> near;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        tree.near(pieces[i].box, near, static_cast<int>(i) + 1);
        for (int j : near) {
            if (auto t = faceTouch(pieces[i].box, pieces[static_cast<std::size_t>(j)].box))
                contacts.push_back({static_cast<int>(i), j, *t});
        }
    }
    return contacts;
}

}  // namespace cubrik
