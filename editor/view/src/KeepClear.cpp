/*
 * Places a w × h panel inside the view so it keeps clear of other rectangles. The wanted position
 * is first clamped into the margins. Then, for a bounded number of rounds, the panel moves flush
 * beside the first rectangle it overlaps, taking the nearest of four sides that still fits.
 */
#include "cubrik/view/KeepClear.h"

#include <algorithm>
#include <cmath>

namespace cubrik::view {

bool overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only touch along an edge do not overlap.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

namespace {

// Within the margins, or as near the top left margin as a panel too large for the view can be.
double within(double v, double size, double view) {
    // When the panel is larger than the view, hi falls below EDGE_MARGIN and the max pins it to
    // the margin.
    double hi = view - EDGE_MARGIN - size;
    return std::max(EDGE_MARGIN, std::min(v, hi));
}

bool fits(double v, double size, double view) {
    // The 1e-9 slack lets positions computed exactly at a margin pass.
    return v >= EDGE_MARGIN - 1e-9 && v + size <= view - EDGE_MARGIN + 1e-9;
}

}  // namespace

Point keepClear(double viewW, double viewH, double w, double h, Point wanted,
                const std::vector<Rect>& others) {
    std::vector<Rect> grown;
    for (const Rect& r : others)
        grown.push_back({r.x - KEEP_APART, r.y - KEEP_APART, r.w + 2 * KEEP_APART,
                         r.h + 2 * KEEP_APART});
    Point at{within(wanted.x, w, viewW), within(wanted.y, h, viewH)};
    for (int round = 0; round < KEEP_CLEAR_ROUNDS; ++round) {
        Rect me{at.x, at.y, w, h};
        auto hit = std::find_if(grown.begin(), grown.end(), [&](const Rect& r) { return overlap(me, r); });
        if (hit == grown.end()) break;
        // Left, right, above and below the hit. A 40-wide panel at x 120 hitting a grown rectangle
        // spanning 100 to 150 tries x 60 and x 150, keeping its y.
        Point candidates[4] = {{hit->x - w, at.y}, {hit->right(), at.y}, {at.x, hit->y - h},
                               {at.x, hit->bottom()}};
        const Point* best = nullptr;
        double bestDistance = 0;
        for (const Point& p : candidates) {
            if (!fits(p.x, w, viewW) || !fits(p.y, h, viewH)) continue;
            double d = std::hypot(p.x - at.x, p.y - at.y);
            if (!best || d < bestDistance) best = &p, bestDistance = d;
        }
        // With no side fitting, or once KEEP_CLEAR_ROUNDS run out, the panel stays where it is
        // even if it still overlaps.
        if (!best) break;
        at = *best;
    }
    return at;
}

}  // namespace cubrik::view
