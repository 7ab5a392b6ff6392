/*
 * A bounding-box tree over boxes. Each node keeps its joined bounds and the lowest and highest box
 * id beneath it, so a search can skip nodes that are far off in space and nodes outside the id
 * range. build splits at medians. near lists the ids in a range whose boxes meet a query.
 * firstOverlap finds the lowest id above a given one whose box overlaps the query. subtractAll
 * uses firstOverlap to cut pieces by the cutters in id order.
 */
#include "cubrik/builder/SpanTree.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cubrik {
namespace {

constexpr int LEAF = 4;      // most boxes a leaf holds
constexpr int DEEPEST = 64;  // halving splits keep the tree far shallower than this

bool meets(const Span& a, const Span& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

Span joined(const Span& a, const Span& b) {
    Span s = a;
    for (int k = 0; k < 3; ++k) {
        s.lo[k] = std::min(s.lo[k], b.lo[k]);
        s.hi[k] = std::max(s.hi[k], b.hi[k]);
    }
    return s;
}

}  // namespace

SpanTree::SpanTree(std::vector<Span> boxes) : boxes_(std::move(boxes)) {
    if (boxes_.empty()) return;
    ids_.resize(boxes_.size());
    middles_.resize(boxes_.size());
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        ids_[i] = static_cast<int>(i);
        // Middles are kept doubled, as lo + hi. Only their order matters for the median split, so
        // there is no need to divide.
        for (int k = 0; k < 3; ++k) middles_[i][k] = boxes_[i].lo[k] + boxes_[i].hi[k];
    }
    // A binary tree whose leaves hold up to LEAF boxes has fewer than 2n nodes, so building never
    // grows past this reserve.
    nodes_.reserve(2 * boxes_.size());
    nodes_.emplace_back();
    build(0, 0, static_cast<int>(ids_.size()));
    // Middles are needed only while building, so they are freed here.
    middles_ = {};
}

// Splits at the median of the box middles along the axis where they spread most; a node's
// bounds and ids are its children's, joined.
void SpanTree::build(int node, int begin, int end) {
    Node n;
    // A leaf records its run of ids_ in first and count. Both queries take count 0 to mean an
    // inner node.
    if (end - begin <= LEAF) {
        n.bounds = box(ids_[begin]);
        n.minId = n.maxId = ids_[begin];
        for (int i = begin + 1; i < end; ++i) {
            n.bounds = joined(n.bounds, box(ids_[i]));
            n.minId = std::min(n.minId, ids_[i]);
            n.maxId = std::max(n.maxId, ids_[i]);
        }
        n.first = begin;
        n.count = end - begin;
        nodes_[node] = n;
        return;
    }
    std::array<double, 3> lo = middles_[ids_[begin]], hi = lo;
    for (int i = begin + 1; i < end; ++i)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], middles_[ids_[i]][k]);
            hi[k] = std::max(hi[k], middles_[ids_[i]][k]);
        }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    // nth_element puts the lower half of the middles on the chosen axis into begin..mid. Each
    // child then gets about half the boxes; for example, 10 boxes split 5 and 5, then 2 and 3.
    const int mid = begin + (end - begin) / 2;
    std::nth_element(ids_.begin() + begin, ids_.begin() + mid, ids_.begin() + end,
                     [&](int a, int b) { return middles_[a][axis] < middles_[b][axis]; });
    // Sibling nodes sit next to each other, so an inner node's first is its left child and first +
    // 1 its right child. Their fields are read only after both builds have filled them in.
    const int first = static_cast<int>(nodes_.size());
    nodes_.resize(nodes_.size() + 2);
    build(first, begin, mid);
    build(first + 1, mid, end);
    const Node &l = nodes_[first], &r = nodes_[first + 1];
    n.bounds = joined(l.bounds, r.bounds);
    n.minId = std::min(l.minId, r.minId);
    n.maxId = std::max(l.maxId, r.maxId);
    n.first = first;
    nodes_[node] = n;
}

// Returns the ids with from <= id < to whose boxes meet q, in ascending order.
void SpanTree::near(const Span& q, std::vector<int>& out, int from, int to) const {
    out.clear();
    if (nodes_.empty()) return;
    auto wanted = [&](const Node& n) {
        return n.maxId >= from && n.minId < to && meets(n.bounds, q);
    };
    if (!wanted(nodes_[0])) return;
    // The search goes depth first and pushes at most two children per pop, so the stack holds
    // about depth + 1 entries.
    std::array<int, DEEPEST> stack;
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
        if (n.count > 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                const int id = ids_[i];
                if (id >= from && id < to && meets(box(id), q)) out.push_back(id);
            }
            continue;
        }
        for (int c = n.first; c < n.first + 2; ++c)
            if (wanted(nodes_[static_cast<std::size_t>(c)])) stack[top++] = c;
    }
    std::sort(out.begin(), out.end());
}

// Returns the smallest id above after whose box overlaps q, or -1 if there is none. A node is
// pruned when all its ids are at or below after, when none of its ids can beat best, or when its
// bounds miss q.
int SpanTree::firstOverlap(const Span& q, int after) const {
    int best = -1;
    if (nodes_.empty()) return best;
    std::array<int, DEEPEST> stack;
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
        if (n.maxId <= after || (best >= 0 && n.minId >= best) || !overlaps(n.bounds, q)) continue;
        if (n.count == 0) {
            // The side with the lower ids goes on top, so a low best is found early.
            const bool leftFirst = nodes_[n.first].minId <= nodes_[n.first + 1].minId;
            stack[top++] = leftFirst ? n.first + 1 : n.first;
            stack[top++] = leftFirst ? n.first : n.first + 1;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            const int id = ids_[i];
            if (id > after && (best < 0 || id < best) && overlaps(box(id), q)) best = id;
        }
    }
    return best;
}

// Each piece meets the cutters in order; the first that overlaps it splits it, and each slab
// goes on from that cutter. Following the pieces depth first, slabs in order, keeps their order.
void subtractAll(std::vector<Span>& boxes, const SpanTree& cutters, int after, std::size_t most) {
    struct Open {
        Span box;
        int after;
    };
    std::vector<Open> open;
    std::vector<Span> out;
    // Pushed in reverse so that the first box pops first. Every piece starts from the caller's
    // after.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) open.push_back({*it, after});
    // Stops once out holds more than most pieces. Pieces still open at that point are dropped.
    while (!open.empty() && out.size() <= most) {
        const Open o = open.back();
        open.pop_back();
        // cut is the lowest later cutter that overlaps the whole piece. Its slabs lie inside the
        // piece and outside cut, so they overlap no cutter up to cut, and they go on from cut. For
        // example, slabs cut by cutter 3 next look at cutters 4 and up.
        const int cut = cutters.firstOverlap(o.box, o.after);
        if (cut < 0) {
            out.push_back(o.box);
            continue;
        }
        const Slabs slabs = subtract(o.box, cutters.box(cut));
        // Slabs are pushed in reverse so that they pop in subtract's order.
        for (std::size_t s = slabs.size(); s-- > 0;) open.push_back({slabs[s], cut});
    }
    boxes = std::move(out);
}

}  // namespace cubrik
