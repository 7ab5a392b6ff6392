#pragma once
// A fixed set of boxes in a uniform grid, so that the boxes near one box are found without
// looking at every box.
#include <array>
#include <cstdint>
#include <vector>

#include "cubrik/builder/Span.h"

namespace cubrik {

class SpanGrid {
public:
    // Indexes boxes by their place in the list; the grid's cells follow the boxes' usual size.
    explicit SpanGrid(std::vector<Span> boxes);

    // Into out (cleared first), ascending, the ids of the boxes whose closed box meets q's
    // closed box: every box that overlaps q or touches it on a face, an edge or a corner.
    void near(const Span& q, std::vector<int>& out) const;

    const Span& box(int id) const { return boxes_[static_cast<std::size_t>(id)]; }
    std::size_t size() const { return boxes_.size(); }

private:
    struct CellRange {
        std::array<std::int64_t, 3> lo, hi;
        std::int64_t count() const;
    };
    CellRange cellsOf(const Span& s) const;
    int findCell(std::uint64_t key) const;
    void collectCell(int cell, const Span& q, std::vector<int>& out) const;

    std::vector<Span> boxes_;
    V3 origin_, size_;                   // the grid's corner and its cells' size on each axis
    std::vector<std::uint64_t> keys_;    // occupied cells, ascending
    std::vector<int> starts_;            // each occupied cell's ids: ids_[starts_[c], starts_[c+1])
    std::vector<int> ids_;
    std::vector<int> slots_;             // open-addressed table from a cell's key to its place
    std::vector<int> big_;               // boxes that span too many cells, always looked at
};

}  // namespace cubrik
