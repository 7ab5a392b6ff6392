#pragma once
// A fixed set of boxes in a bounding-box tree, so that the boxes near a box, or the first in
// order that overlaps it, are found without looking at every box.
#include <array>
#include <limits>
#include <vector>

#include "cubrik/builder/Span.h"

namespace cubrik {

class SpanTree {
public:
    // Indexes boxes by their place in the list.
    explicit SpanTree(std::vector<Span> boxes);

    // Into out (cleared first), ascending, the ids from `from` up to (not including) `to` of
    // the boxes whose closed box meets q's closed box: every box that overlaps q or touches it
    // on a face, an edge or a corner.
    void near(const Span& q, std::vector<int>& out, int from = 0,
              int to = std::numeric_limits<int>::max()) const;

    // The lowest id above after whose box overlaps q (shares volume with it); -1 if none.
    int firstOverlap(const Span& q, int after) const;

    const Span& box(int id) const { return boxes_[static_cast<std::size_t>(id)]; }
    int size() const { return static_cast<int>(boxes_.size()); }

private:
    struct Node {
        Span bounds;
        int minId = 0, maxId = 0;  // the lowest and highest id below this node
        int first = 0;             // inner node: its children are first and first + 1;
        int count = 0;             // leaf (count > 0): ids_[first, first + count)
    };
    void build(int node, int begin, int end);

    std::vector<Span> boxes_;
    std::vector<Node> nodes_;
    std::vector<int> ids_;
    std::vector<std::array<double, 3>> middles_;  // while building: each box's middle, doubled
};

// What subtractFrom leaves of boxes after taking out, one after another in id order, every
// box of cutters with an id above after. Each piece is followed only as far as the next cutter
// that overlaps it, which gives the same pieces in the same order. Stops once more than `most`
// boxes are left, giving those.
void subtractAll(std::vector<Span>& boxes, const SpanTree& cutters, int after,
                 std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace cubrik
