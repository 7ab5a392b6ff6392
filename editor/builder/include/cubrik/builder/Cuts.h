#pragma once
// Where each piece is cut: at its joins, at the edges of solids against it, to keep segments
// under the largest size, and wherever a cut crosses an opening into it.
#include <array>
#include <memory_resource>
#include <span>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Contacts.h"
#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/SolidParts.h"

namespace cubrik {

// For each piece and axis, the positions at which it is cut, ascending, its two ends included.
class CutSets {
public:
    // Sets that count past `most` segments are past what can be built (see over()).
    explicit CutSets(const Pieces& pieces, std::size_t most = FILE_SEGMENTS);
    CutSets(const CutSets&) = delete;
    CutSets& operator=(const CutSets&) = delete;

    // Adds cut c to the piece on axis k when it lies strictly inside the piece there and is
    // new; true when it was added.
    bool add(int piece, int k, double c);

    std::span<const double> of(int piece, int k) const { return cuts_[piece][k]; }
    int pieceCount() const { return static_cast<int>(cuts_.size()); }

    // How many segments the pieces' cut grids make: counted as cuts are added, so that a build
    // can stop before it makes more than a level file can hold.
    std::size_t segmentCount() const { return segments_; }
    bool over() const { return segments_ > most_; }

private:
    // Thousands of short lists that live as long as the sets: they take their memory from
    // one pool rather than each from the heap.
    std::pmr::monotonic_buffer_resource pool_;
    std::vector<std::array<std::pmr::vector<double>, 3>> cuts_;
    std::size_t segments_ = 0;
    std::size_t most_;
};

// The most a segment may be along any axis: maxSegment when above 0, never past LONGEST.
int mostAlong(const Blockout& b);

// Each step below stops adding as soon as the sets are over().

// Both ends of every opening's rectangle, on its two other axes, to both of its pieces.
void addOpeningCuts(const Contacts& contacts, CutSets& cuts);

// For each piece and solid part that touch on a face, the part's ends on the face's two axes,
// so that a solid's faces end at its edges and take whole segment sides.
void addSolidFaceCuts(const Pieces& pieces, const SolidParts& parts, CutSets& cuts);

// Even cuts on each axis of each piece longer than most. A cut that falls inside one of the
// cages (turned solids' clear space, in the order taken) moves to the cage's nearer end when
// neither segment beside it then passes most.
void addSizeCuts(const Pieces& pieces, int most, CutSets& cuts,
                 std::span<const Span> cages = {});

// Carries every cut that crosses an opening into the piece on the other side, until no cut
// is left to carry, so that the two faces of every opening share their corners.
void addCrossingCuts(const Contacts& contacts, CutSets& cuts);

}  // namespace cubrik
