/*
 * A uniform grid that finds which boxes meet a query box. The constructor sizes cells from the
 * boxes' median extents and lists each box under every cell it covers. The cells are stored sorted
 * by key, with their box ids in one flat array whose runs are marked by starts_. An
 * open-addressing hash table, slots_, maps a cell key to that cell's index. Boxes covering more
 * than MOST_CELLS cells go to big_ and are tested against every query. near returns each meeting
 * id once, in ascending order.
 */
#include "cubrik/builder/SpanGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace cubrik {
namespace {

// A box that would sit in more cells than this is kept in a list of its own instead.
constexpr std::int64_t MOST_CELLS = 64;
// Each cell coordinate takes 21 bits of the 64-bit key and is offset by KEY_HALF so that negative
// cells fit. Coordinates outside that range are clamped, so far cells share the edge keys. The
// meets test still filters the boxes found in them.
constexpr int KEY_BITS = 21;
constexpr std::int64_t KEY_HALF = std::int64_t{1} << (KEY_BITS - 1);

std::uint64_t keyOf(std::int64_t x, std::int64_t y, std::int64_t z) {
    auto part = [](std::int64_t v) {
        return static_cast<std::uint64_t>(std::clamp(v, -KEY_HALF, KEY_HALF - 1) + KEY_HALF);
    };
    // For example, cell (0, -1, 2) packs 2^20 into the top field, 2^20 - 1 into the middle field
    // and 2^20 + 2 into the bottom field.
    return part(x) << (2 * KEY_BITS) | part(y) << KEY_BITS | part(z);
}

std::array<std::int64_t, 3> cellOfKey(std::uint64_t key) {
    constexpr std::uint64_t mask = (std::uint64_t{1} << KEY_BITS) - 1;
    auto part = [](std::uint64_t v) { return static_cast<std::int64_t>(v) - KEY_HALF; };
    return {part(key >> (2 * KEY_BITS)), part((key >> KEY_BITS) & mask), part(key & mask)};
}

std::size_t slotOf(std::uint64_t key, std::size_t mask) {
    // Multiplies by a fixed odd constant to mix the key's bits, shifts right by 17, and masks the
    // result to the power-of-two table size.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & mask;
}

// Uses <= on every bound, so boxes that only touch count as meeting.
bool meets(const Span& a, const Span& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

// Twice the median extent on each axis: most boxes then sit in one or two cells each way.
V3 cellSizeFor(const std::vector<Span>& boxes) {
    V3 size{1, 1, 1};
    if (boxes.empty()) return size;
    std::vector<double> ext(boxes.size());
    for (int k = 0; k < 3; ++k) {
        for (std::size_t i = 0; i < boxes.size(); ++i) ext[i] = boxes[i].hi[k] - boxes[i].lo[k];
        auto mid = ext.begin() + static_cast<std::ptrdiff_t>(ext.size() / 2);
        std::nth_element(ext.begin(), mid, ext.end());
        // A cell is at least 1 wide, so flat boxes cannot give zero-size cells. For example, a
        // median width of 3 gives cells 6 wide.
        size[k] = std::max(1.0, 2 * *mid);
    }
    return size;
}

}  // namespace

std::int64_t SpanGrid::CellRange::count() const {
    std::int64_t n = 1;
    // Each axis is capped at 2^20 cells, so the product of the three stays within 64 bits.
    for (int k = 0; k < 3; ++k) n *= std::min<std::int64_t>(hi[k] - lo[k] + 1, 1 << 20);
    return n;
}

SpanGrid::CellRange SpanGrid::cellsOf(const Span& s) const {
    CellRange r;
    for (int k = 0; k < 3; ++k) {
        auto cell = [&](double v) {
            // Both ends of a box are mapped with floor, so a box that ends exactly on a cell line
            // also lists the next cell.
            double c = std::floor((v - origin_[k]) / size_[k]);
            return static_cast<std::int64_t>(std::clamp(c, double(-KEY_HALF), double(KEY_HALF - 1)));
        };
        r.lo[k] = cell(s.lo[k]);
        r.hi[k] = cell(s.hi[k]);
    }
    return r;
}

SpanGrid::SpanGrid(std::vector<Span> boxes) : boxes_(std::move(boxes)) {
    size_ = cellSizeFor(boxes_);
    // The first box's low corner becomes cell zero, which keeps cell indices small and near zero.
    if (!boxes_.empty()) origin_ = boxes_[0].lo;
    std::vector<std::pair<std::uint64_t, int>> entries;
    entries.reserve(boxes_.size() * 4);
    for (std::size_t id = 0; id < boxes_.size(); ++id) {
        CellRange r = cellsOf(boxes_[id]);
        if (r.count() > MOST_CELLS) {
            big_.push_back(static_cast<int>(id));
            continue;
        }
        for (auto x = r.lo[0]; x <= r.hi[0]; ++x)
            for (auto y = r.lo[1]; y <= r.hi[1]; ++y)
                for (auto z = r.lo[2]; z <= r.hi[2]; ++z)
                    entries.emplace_back(keyOf(x, y, z), static_cast<int>(id));
    }
    // Sorting by key, then by id, gathers each cell's entries into one run with its ids in
    // ascending order.
    std::sort(entries.begin(), entries.end());
    ids_.reserve(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || entries[e].first != entries[e - 1].first) {
            keys_.push_back(entries[e].first);
            starts_.push_back(static_cast<int>(e));
        }
        ids_.push_back(entries[e].second);
    }
    starts_.push_back(static_cast<int>(entries.size()));
    // The table has more than twice as many slots as there are cells, rounded up to a power of
    // two, so probing always reaches an empty slot and the mask can stand in for a modulo. For
    // example, 5 cells give 12, which rounds to 16.
    slots_.assign(std::bit_ceil(keys_.size() * 2 + 2), -1);
    for (std::size_t c = 0; c < keys_.size(); ++c) {
        std::size_t s = slotOf(keys_[c], slots_.size() - 1);
        while (slots_[s] >= 0) s = (s + 1) & (slots_.size() - 1);
        slots_[s] = static_cast<int>(c);
    }
}

// Probes linearly from the key's slot until it finds the key or an empty slot, returning -1 for a
// cell with no boxes. The loop ends only because the table is never full.
int SpanGrid::findCell(std::uint64_t key) const {
    for (std::size_t s = slotOf(key, slots_.size() - 1);; s = (s + 1) & (slots_.size() - 1)) {
        int c = slots_[s];
        if (c < 0 || keys_[static_cast<std::size_t>(c)] == key) return c;
    }
}

void SpanGrid::collectCell(int cell, const Span& q, std::vector<int>& out) const {
    auto c = static_cast<std::size_t>(cell);
    for (int e = starts_[c]; e < starts_[c + 1]; ++e) {
        int id = ids_[static_cast<std::size_t>(e)];
        if (meets(boxes_[static_cast<std::size_t>(id)], q)) out.push_back(id);
    }
}

void SpanGrid::near(const Span& q, std::vector<int>& out) const {
    out.clear();
    CellRange r = cellsOf(q);
    // Looking up every cell in the query's range costs one probe per cell. When the range has more
    // cells than the grid has occupied ones, scanning the occupied cells costs less.
    if (r.count() <= static_cast<std::int64_t>(keys_.size())) {
        for (auto x = r.lo[0]; x <= r.hi[0]; ++x)
            for (auto y = r.lo[1]; y <= r.hi[1]; ++y)
                for (auto z = r.lo[2]; z <= r.hi[2]; ++z)
                    if (int c = findCell(keyOf(x, y, z)); c >= 0) collectCell(c, q, out);
    } else {
        // A query wider than the grid is full: walk the occupied cells instead.
        for (std::size_t c = 0; c < keys_.size(); ++c) {
            auto at = cellOfKey(keys_[c]);
            bool inside = true;
            for (int k = 0; k < 3; ++k) inside = inside && at[k] >= r.lo[k] && at[k] <= r.hi[k];
            if (inside) collectCell(static_cast<int>(c), q, out);
        }
    }
    // Big boxes are never listed in cells, so each one is tested against the query directly.
    for (int id : big_)
        if (meets(boxes_[static_cast<std::size_t>(id)], q)) out.push_back(id);
    // A box that sits in several cells is found once per cell, so sort and unique reduce it to a
    // single id.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace cubrik
