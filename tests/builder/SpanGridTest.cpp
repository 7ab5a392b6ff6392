/*
 * Checks that SpanGrid::near returns exactly the boxes whose closed extent meets a query box,
 * touching included, as indices in ascending order. It is checked first on hand-picked cases and
 * then against a scan of every box over random grids. nearOf seeds its output with 99, so a result
 * that near() failed to replace would break the equality.
 */
#include "cubrik/builder/SpanGrid.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace cubrik {
namespace {

Span box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return {{x0, y0, z0}, {x1, y1, z1}};
}

std::vector<int> nearOf(const SpanGrid& grid, const Span& q) {
    std::vector<int> out = {99};  // near() clears what was there
    grid.near(q, out);
    return out;
}

TEST(SpanGrid, FindsBoxesThatOverlapOrTouch) {
    const SpanGrid grid({box(0, 0, 0, 10, 10, 10), box(10, 0, 0, 20, 10, 10),
                         box(20, 20, 20, 30, 30, 30), box(50, 50, 50, 60, 60, 60)});
    struct Case { std::string name; Span q; std::vector<int> want; };
    // The "corner" query meets box 1 only at the point (20, 10, 10) and box 2 only along the edge
    // y = z = 20, yet both are reported; "everything" shows that far-off box 3 is found too.
    const Case cases[] = {
        {"overlap", box(5, 5, 5, 6, 6, 6), {0}},
        {"face", box(-10, 0, 0, 0, 10, 10), {0}},
        {"shared face of two", box(9, 2, 2, 11, 3, 3), {0, 1}},
        {"corner", box(20, 10, 10, 25, 20, 20), {1, 2}},
        {"apart", box(35, 35, 35, 40, 40, 40), {}},
        {"everything", box(-1000, -1000, -1000, 1000, 1000, 1000), {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearOf(grid, c.q), c.want);
    }
}

TEST(SpanGrid, EmptyGridFindsNothing) {
    // A grid built from no boxes is still queryable and reports nothing.
    const SpanGrid grid({});
    EXPECT_TRUE(nearOf(grid, box(0, 0, 0, 1, 1, 1)).empty());
}

// Small boxes with a few huge ones among them, which the grid keeps apart, and queries of
// every size: the grid gives exactly what looking at every box gives.
TEST(SpanGrid, SameAsLookingAtEveryBox) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomBox = [&] {
        double x = pick(-500, 500), y = pick(-500, 500), z = pick(-500, 500);
        // About one box in 21 (pick of 0 out of 0..20) may be up to 3000 long per axis; the rest
        // are at most 40.
        int most = pick(0, 20) == 0 ? 3000 : 40;
        return box(x, y, z, x + pick(1, most), y + pick(1, most), z + pick(1, most));
    };
    for (int round = 0; round < 20; ++round) {
        // Each round has at least one box; the empty grid is covered by its own test.
        std::vector<Span> boxes(static_cast<std::size_t>(pick(1, 400)));
        for (Span& b : boxes) b = randomBox();
        const SpanGrid grid(boxes);
        for (int n = 0; n < 200; ++n) {
            const Span q = randomBox();
            std::vector<int> want;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Span& b = boxes[i];
                bool meets = true;
                // Closed intervals on all three axes, so equal bounds count as meeting, and
                // indices are collected in ascending order, which the grid must match.
                for (int k = 0; k < 3; ++k) meets = meets && b.lo[k] <= q.hi[k] && q.lo[k] <= b.hi[k];
                if (meets) want.push_back(static_cast<int>(i));
            }
            // ASSERT stops at the first mismatch instead of reporting the rest of the 200 queries.
            ASSERT_EQ(nearOf(grid, q), want) << "round " << round << ", query " << n;
        }
    }
}

}  // namespace
}  // namespace cubrik
