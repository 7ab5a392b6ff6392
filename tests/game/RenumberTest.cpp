#include "cubrik/game/Renumber.h"

#include <gtest/gtest.h>

#include <vector>

#include "Levels.h"

namespace cubrik {
namespace {

using test::boxCorners;
using test::levelOf;

// Where each old vertex went, found by its position.
std::vector<int> newNumbers(const Level& before, const Level& after) {
    std::vector<int> out;
    for (const Vertex& v : before.vertices)
        for (int n = 0; n < int(after.vertices.size()); ++n)
            if (after.vertices[n].x == v.x && after.vertices[n].y == v.y &&
                after.vertices[n].z == v.z)
                out.push_back(n);
    return out;
}

void expectSameCorners(const Level& before, const Level& after) {
    for (std::size_t s = 0; s < before.segments.size(); ++s)
        for (int c = 0; c < 8; ++c) {
            const Vertex& p = before.vertices[before.segments[s].verts[c]];
            const Vertex& q = after.vertices[after.segments[s].verts[c]];
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << s << " " << c;
        }
}

TEST(Renumber, Cases) {
    // Two cubes side by side: vertices 0 to 7 and 8 to 11. The shared side, the first's right,
    // is (0, 1, 5, 4) in its order.
    const Level l = levelOf({boxCorners({0, 0, 0}, {20, 20, 20}),
                             boxCorners({20, 0, 0}, {40, 20, 20})});
    ASSERT_EQ(l.vertices.size(), 12u);
    struct Case {
        const char* name;
        std::vector<WantedDiagonal> wanted;
        std::vector<int> want;  // old vertex -> new
    };
    const Case cases[] = {
        {"nothing wanted keeps every number", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"already the lowest: nothing moves", {{{0, 1, 5, 4}, 0}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Through 1: ends 1 and 4, so 0 and 5 must wait for 1.
        {"the diagonal's end comes first", {{{0, 1, 5, 4}, 1}},
         {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"either end names the diagonal", {{{0, 1, 5, 4}, 4}},
         {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Two wishes for one side that can't both be met: its four vertices wait until every
        // other vertex is numbered, then the lowest-numbered of them goes first.
        {"wishes at odds", {{{0, 1, 5, 4}, 0}, {{0, 1, 5, 4}, 1}},
         {8, 9, 0, 1, 10, 11, 2, 3, 4, 5, 6, 7}},
        {"a vertex the diagonal can't run through is ignored", {{{0, 1, 5, 4}, 9}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // The left side (7, 6, 2, 3) through 6, ends 6 and 3, and the right through 4, ends 4
        // and 1: 1 goes first, then 0, and 3 before 2.
        {"two sides", {{{7, 6, 2, 3}, 6}, {{0, 1, 5, 4}, 4}},
         {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level r = renumber(l, c.wanted);
        EXPECT_EQ(newNumbers(l, r), c.want);
        expectSameCorners(l, r);
    }
}

}  // namespace
}  // namespace cubrik
