/*
 * Tests SpanTree's queries against a brute-force look at every box. near reports boxes that
 * overlap or touch, optionally limited to a half-open id range. firstOverlap(q, after) gives the
 * lowest id above after that shares volume with q, or -1. subtractAll(spans, tree, after) must
 * match subtractFrom with every box above after, taken in id order. nearOf seeds 99 so an
 * uncleared output would show.
 */
#include "cubrik/builder/SpanTree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace cubrik {
namespace {

Span box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return {{x0, y0, z0}, {x1, y1, z1}};
}

std::vector<int> nearOf(const SpanTree& tree, const Span& q) {
    std::vector<int> out = {99};  // near() clears what was there
    tree.near(q, out);
    return out;
}

TEST(SpanTree, NearFindsBoxesThatOverlapOrTouch) {
    // Box 4 repeats box 0, so a duplicate box must be reported under its own id as well.
    const SpanTree tree({box(0, 0, 0, 10, 10, 10), box(10, 0, 0, 20, 10, 10),
                         box(20, 20, 20, 30, 30, 30), box(50, 50, 50, 60, 60, 60),
                         box(0, 0, 0, 10, 10, 10), box(70, 0, 0, 80, 10, 10)});
    struct Case { std::string name; Span q; std::vector<int> want; };
    const Case cases[] = {
        {"overlap, duplicates both", box(5, 5, 5, 6, 6, 6), {0, 4}},
        {"face", box(70, 0, 10, 80, 10, 20), {5}},
        {"shared face of two", box(9, 2, 2, 11, 3, 3), {0, 1, 4}},
        {"corner", box(20, 10, 10, 25, 20, 20), {1, 2}},
        {"apart", box(35, 35, 35, 40, 40, 40), {}},
        {"everything", box(-1000, -1000, -1000, 1000, 1000, 1000), {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearOf(tree, c.q), c.want);
    }
}

// firstOverlap uses the strict volume test, so the box that only touches at x = 20 is not found.
// An after of -1 searches from id 0.
TEST(SpanTree, FirstOverlapIsTheLowestIdAfterThatSharesVolume) {
    const SpanTree tree({box(0, 0, 0, 10, 10, 10), box(10, 0, 0, 20, 10, 10),
                         box(5, 0, 0, 15, 10, 10), box(0, 0, 0, 20, 10, 10)});
    struct Case { std::string name; Span q; int after; int want; };
    const Case cases[] = {
        {"first of all", box(8, 1, 1, 12, 2, 2), -1, 0},
        {"after the first", box(8, 1, 1, 12, 2, 2), 0, 1},
        {"touching is not overlapping", box(20, 0, 0, 30, 10, 10), -1, -1},
        {"only the last is left", box(0, 0, 0, 20, 10, 10), 2, 3},
        {"none after", box(0, 0, 0, 20, 10, 10), 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree.firstOverlap(c.q, c.after), c.want);
    }
    // An empty tree gives -1 and an empty near result.
    EXPECT_EQ(SpanTree({}).firstOverlap(box(0, 0, 0, 1, 1, 1), -1), -1);
    EXPECT_TRUE(nearOf(SpanTree({}), box(0, 0, 0, 1, 1, 1)).empty());
}

// Boxes of every size, long thin ones among them: the tree gives exactly what looking at
// every box, and subtracting every box in turn, gives.
TEST(SpanTree, SameAsLookingAtEveryBox) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomBox = [&] {
        // Coordinates and sizes are multiples of 5 so that faces often coincide exactly. y extents
        // stay at most 40, giving long thin boxes when x and z reach 3000 in about one case in 21.
        double x = 5 * pick(-100, 100), y = 5 * pick(-100, 100), z = 5 * pick(-100, 100);
        int most = pick(0, 20) == 0 ? 3000 : 40;
        return box(x, y, z, x + 5 * pick(1, most / 5), y + 5 * pick(1, 8),
                   z + 5 * pick(1, most / 5));
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<Span> boxes(static_cast<std::size_t>(pick(1, 400)));
        for (Span& b : boxes) b = randomBox();
        const SpanTree tree(boxes);
        for (int n = 0; n < 100; ++n) {
            SCOPED_TRACE("round " + std::to_string(round) + ", query " + std::to_string(n));
            const Span q = randomBox();
            // after runs from -1 (every box) to the box count (none left).
            const int after = pick(-1, static_cast<int>(boxes.size()));
            const int from = pick(0, static_cast<int>(boxes.size()));
            // from <= to <= count, so the range may be empty.
            const int to = pick(from, static_cast<int>(boxes.size()));
            std::vector<int> near, nearInRange;
            int first = -1;
            for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
                const Span& b = boxes[static_cast<std::size_t>(i)];
                bool meets = true;
                for (int k = 0; k < 3; ++k)
                    meets = meets && b.lo[k] <= q.hi[k] && q.lo[k] <= b.hi[k];
                if (meets) near.push_back(i);
                if (meets && i >= from && i < to) nearInRange.push_back(i);
                // first uses overlaps, not the touching test, matching firstOverlap.
                if (first < 0 && i > after && overlaps(b, q)) first = i;
            }
            ASSERT_EQ(nearOf(tree, q), near);
            std::vector<int> got;
            tree.near(q, got, from, to);
            ASSERT_EQ(got, nearInRange);
            ASSERT_EQ(tree.firstOverlap(q, after), first);

            std::vector<Span> one = {q}, each = {q};
            // The vectors are compared in order, so the tree must also produce the same slabs in
            // the same order. With after equal to the count, the loop below does nothing and q
            // stays whole.
            subtractAll(one, tree, after);
            for (std::size_t i = static_cast<std::size_t>(after + 1); i < boxes.size(); ++i)
                subtractFrom(each, boxes[i]);
            ASSERT_EQ(one, each);
        }
    }
}

}  // namespace
}  // namespace cubrik
