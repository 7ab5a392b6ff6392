/*
 * Gathers each piece's sorted cut positions on every axis, which later split it into a grid of
 * segments, and keeps a count of the cells those grids make. The adders work on one CutSets:
 * contact openings, touching solid parts' faces, a length limit, and crossing cuts, which carry
 * cuts across contacts so neighbouring grids meet. Every cut goes through CutSets::add, and the
 * adders stop early once cuts.over() is true.
 */
#include "cubrik/builder/Cuts.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/SpanTree.h"

namespace cubrik {

// Each piece starts as one cell with only its two ends on each axis, so the count starts at the
// number of pieces.
CutSets::CutSets(const Pieces& pieces, std::size_t most) : segments_(pieces.size()), most_(most) {
    cuts_.reserve(pieces.size());
    for (const Piece& p : pieces) {
        auto& sets = cuts_.emplace_back(std::array<std::pmr::vector<double>, 3>{
            std::pmr::vector<double>(&pool_), std::pmr::vector<double>(&pool_),
            std::pmr::vector<double>(&pool_)});
        for (int k = 0; k < 3; ++k) {
            sets[k].reserve(4);
            sets[k].push_back(p.box.lo[k]);
            sets[k].push_back(p.box.hi[k]);
        }
    }
}

bool CutSets::add(int piece, int k, double c) {
    auto& at = cuts_[piece][k];
    // Ends and repeats are refused, so each list stays strictly rising. Because c is below back,
    // lower_bound never reaches the end.
    if (!(c > at.front() && c < at.back())) return false;
    auto it = std::lower_bound(at.begin(), at.end(), c);
    if (*it == c) return false;
    at.insert(it, c);
    const auto& sets = cuts_[piece];
    // One more cut on k adds a layer of cells as large as the grid across the other two axes.
    // Example: x {0, 5, 10}, y {0, 10}, z {0, 4, 10} make 4 cells; adding x = 7 adds 1 × 2, giving
    // 6.
    segments_ += (sets[(k + 1) % 3].size() - 1) * (sets[(k + 2) % 3].size() - 1);
    return true;
}

int mostAlong(const Blockout& b) {
    // A positive maxSegment can lower the limit but never raise it past LONGEST.
    return b.maxSegment > 0 ? std::min(b.maxSegment, LONGEST) : LONGEST;
}

void addOpeningCuts(const Contacts& contacts, CutSets& cuts) {
    for (const Contact& c : contacts) {
        if (cuts.over()) return;
        for (int m = 0; m < 3; ++m) {
            if (m == c.face.k) continue;
            // Both pieces get the patch's edges, so the opening between them is made of whole
            // segment sides on each.
            for (int p : {c.i, c.j}) {
                cuts.add(p, m, c.face.lo[m]);
                cuts.add(p, m, c.face.hi[m]);
            }
        }
    }
}

void addSolidFaceCuts(const Pieces& pieces, const SolidParts& parts, CutSets& cuts) {
    if (parts.empty()) return;
    std::vector<Span> boxes;
    boxes.reserve(parts.size());
    for (const SolidPart& s : parts) boxes.push_back(s.box);
    const SpanTree tree(std::move(boxes));
    std::vector<int> near;
    for (std::size_t p = 0; p < pieces.size() && !cuts.over(); ++p) {
        tree.near(pieces[p].box, near);
        for (int n : near) {
            const Span& solid = tree.box(n);
            auto t = faceTouch(pieces[p].box, solid);
            if (!t) continue;
            for (int m = 0; m < 3; ++m) {
                if (m == t->k) continue;
                // Cuts at the solid's extents line the piece's segment sides up with the solid's
                // face. add ignores any that fall outside the piece.
                cuts.add(static_cast<int>(p), m, solid.lo[m]);
                cuts.add(static_cast<int>(p), m, solid.hi[m]);
            }
        }
    }
}

void addSizeCuts(const Pieces& pieces, int most, CutSets& cuts, std::span<const Span> cages) {
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        for (int k = 0; k < 3; ++k) {
            const double lo = pieces[p].box.lo[k];
            const double len = pieces[p].box.hi[k] - lo;
            // Splits into the fewest equal parts no longer than most. Example: length 90 with most
            // 40 gives 3 parts and cuts at lo + 30 and lo + 60. A zero length gives none.
            const double n = std::ceil(len / most);
            double last = lo;
            for (double s = 1; s < n && !cuts.over(); ++s) {
                double x = lo + roundHalfUp(s * len / n);
                // A cut through a turned solid's cage goes to its nearer end when that keeps
                // the segments on both sides short enough.
                for (const Span& cage : cages) {
                    const double a = cage.lo[k], b = cage.hi[k];
                    if (!(a < x && x < b)) continue;
                    const double end = x - a < b - x ? a : b;
                    const double next = lo + roundHalfUp((s + 1) * len / n);
                    // Both gaps are checked: from the previous cut, and to the next planned one,
                    // which for the last cut is the piece's end. A cut exactly halfway goes to the
                    // cage's high end.
                    if (std::abs(end - last) <= most && std::abs(next - end) <= most) x = end;
                }
                cuts.add(static_cast<int>(p), k, x);
                last = x;
            }
        }
    }
}

namespace {

// Each piece's contacts, as indices into the contact list.
struct ContactsByPiece {
    std::vector<std::size_t> start;  // piece p's contacts are via[start[p], start[p + 1])
    std::vector<std::size_t> via;
};

ContactsByPiece contactsByPiece(const Contacts& contacts, std::size_t pieceCount) {
    ContactsByPiece by{std::vector<std::size_t>(pieceCount + 1, 0), {}};
    for (const Contact& c : contacts) {
        ++by.start[c.i + 1];
        ++by.start[c.j + 1];
    }
    // Counts sit one place ahead, so this running sum turns them into each piece's first position.
    for (std::size_t p = 0; p < pieceCount; ++p) by.start[p + 1] += by.start[p];
    by.via.resize(by.start.back());
    std::vector<std::size_t> next(by.start.begin(), by.start.end() - 1);
    // Each contact is listed under both of its pieces.
    for (std::size_t c = 0; c < contacts.size(); ++c) {
        by.via[next[contacts[c].i]++] = c;
        by.via[next[contacts[c].j]++] = c;
    }
    return by;
}

}  // namespace

// A cut only ever moves from a piece to its neighbours, and sets only grow, so following each
// new cut to the neighbours it crosses into reaches the same sets as repeated whole passes.
void addCrossingCuts(const Contacts& contacts, CutSets& cuts) {
    const ContactsByPiece by = contactsByPiece(contacts, cuts.pieceCount());
    struct Cut {
        int piece, k;
        double at;
    };
    std::vector<Cut> todo;
    for (int p = 0; p < cuts.pieceCount(); ++p)
        for (int k = 0; k < 3; ++k) {
            const auto& at = cuts.of(p, k);
            // Every interior cut so far seeds the work list; the two ends are not passed on.
            for (std::size_t i = 1; i + 1 < at.size(); ++i) todo.push_back({p, k, at[i]});
        }
    while (!todo.empty()) {
        const Cut cut = todo.back();
        todo.pop_back();
        for (std::size_t e = by.start[cut.piece]; e < by.start[cut.piece + 1]; ++e) {
            const Contact& c = contacts[by.via[e]];
            // A cut crosses into a neighbour only where it passes strictly inside the shared
            // patch. Along the contact's normal it would only meet the patch's plane.
            if (c.face.k == cut.k || !(cut.at > c.face.lo[cut.k] && cut.at < c.face.hi[cut.k]))
                continue;
            const int other = c.i == cut.piece ? c.j : c.i;
            // Only a newly added cut is followed further, so each piece, axis and value is handled
            // once and the loop ends.
            if (!cuts.add(other, cut.k, cut.at)) continue;
            if (cuts.over()) return;
            todo.push_back({other, cut.k, cut.at});
        }
    }
}

}  // namespace cubrik
