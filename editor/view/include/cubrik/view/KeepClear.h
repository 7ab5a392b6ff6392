#pragma once
// Places a floating panel in the view clear of the other marked panels and of the view's edges.
#include <vector>

namespace cubrik::view {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr double KEEP_APART = 8;   // pixels between panels
inline constexpr double EDGE_MARGIN = 12; // pixels from the view's edges
inline constexpr int KEEP_CLEAR_ROUNDS = 6;

// Whether two rectangles share area (touching is not overlapping).
bool overlap(const Rect& a, const Rect& b);

// The top-left corner for a panel of size w × h wanted at (x, y) in a view of size viewW ×
// viewH, given the other shown panels: kept within the margins, then moved up to six times to
// the nearest place beside the first panel it overlaps (left, right, above, below; the earlier
// on a tie) that stays within the margins.
struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
Point keepClear(double viewW, double viewH, double w, double h, Point wanted,
                const std::vector<Rect>& others);

}  // namespace cubrik::view
