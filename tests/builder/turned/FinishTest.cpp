#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "../RoomMaker.h"
#include "cubrik/builder/Cage.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/turned/Margins.h"
#include "cubrik/builder/turned/RadialWedges.h"
#include "cubrik/builder/turned/RingWedges.h"
#include "cubrik/builder/turned/SoundCell.h"
#include "cubrik/builder/turned/TextureAround.h"
#include "cubrik/builder/turned/TrueEdges.h"

namespace cubrik {
namespace {

std::array<V3, 8> boxOf(V3 lo, V3 hi) {
    std::array<V3, 8> out;
    for (int c = 0; c < 8; ++c)
        for (int k = 0; k < 3; ++k) out[c][k] = CORNER[c][k] ? hi[k] : lo[k];
    return out;
}

TEST(SoundCell, RightWayOutAndConvex) {
    EXPECT_EQ(RIGHT_WAY_OF, -1);
    auto cube = boxOf({0, 0, 0}, {20, 20, 20});
    EXPECT_TRUE(soundCell(cube));
    auto mirrored = cube;
    for (V3& p : mirrored) p.x = -p.x;
    EXPECT_FALSE(soundCell(mirrored));
    auto bent = cube;
    bent[0] = {5, 5, 5};  // pushed in past the middle
    EXPECT_FALSE(soundCell(bent));
    EXPECT_TRUE(soundCell(boxOf({0, 0, 0}, {20, 20, 1})));
    EXPECT_FALSE(soundCell(boxOf({0, 0, 0}, {20, 20, 0.02})));  // too thin to tell its sides
}

RoomRef solidAt(int x, int y, int z, int size, std::array<double, 3> rot) {
    Room r = test::solidAt(Shape::Box, size, size, size, rot);
    r.x = x, r.y = y, r.z = z;
    return std::make_shared<const Room>(std::move(r));
}

// A face a whole number of tiles across shows whole tiles, edge to edge.
TEST(TextureAround, WholeTilesOnWholeFaces) {
    RoomRef solid = solidAt(0, 0, 0, 40, {0, 10, 0});
    Span cage = cageOf(*solid, 10);
    AxisCuts ends;
    for (int k = 0; k < 3; ++k) ends[k] = {cage.lo[k], cage.hi[k]};
    auto segs = wedges(cage, solid, ends, solid);
    ASSERT_TRUE(segs);
    textureAround(*segs, *solid);
    int sides = 0;
    for (const SegmentBox& s : *segs) {
        if (!s.inner) continue;
        ++sides;
        EXPECT_FALSE(s.inner->plain);
        for (auto uv : s.inner->uv)
            for (double t : uv) {
                // Corners are on the fixed-point grid: a tile is whole to within that.
                EXPECT_TRUE(std::abs(t) < 1e-5 || std::abs(t - 2) < 1e-5) << t;
            }
    }
    EXPECT_EQ(sides, 6);
}

RadialFill diamondFill() {
    RoomRef solid = solidAt(40, 20, 40, 20, {0, 45, 0});
    const Span cage{{20, 5, 20}, {80, 55, 80}};
    auto fill = radialWedges(cage, solid, evenCuts(cage, 2, {}), solid);
    EXPECT_TRUE(fill);
    return fill ? *fill : RadialFill{};
}

// Faces meet along at least five of the box's edges (all a mapping tree over six faces can
// join): where sides on two faces share an edge, their tiles line up across it.
TEST(TextureAround, TilesMeetAcrossTheBoxsEdges) {
    RadialFill fill = diamondFill();
    RoomRef solid = fill.segs[0].around;
    Segments segs = fill.segs;
    ASSERT_TRUE(trueEdges(segs, fill, {}));  // edge corners on the edges, or LEAST in
    textureAround(segs, *solid);
    std::set<std::pair<int, int>> seamless;
    for (const SegmentBox& a : segs)
        for (const SegmentBox& b : segs) {
            if (!a.inner || !b.inner || *a.inner->look >= *b.inner->look) continue;
            std::vector<std::array<double, 2>> offsets;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if ((*a.pts)[SIDE_CORNERS[a.inner->side][i]] ==
                        (*b.pts)[SIDE_CORNERS[b.inner->side][j]])
                        offsets.push_back({a.inner->uv[i][0] - b.inner->uv[j][0],
                                           a.inner->uv[i][1] - b.inner->uv[j][1]});
            if (offsets.size() < 2) continue;
            bool whole = true;
            for (auto o : offsets)
                for (int k = 0; k < 2; ++k)
                    whole = whole && std::abs(o[k] - offsets[0][k]) < 0.01 &&
                            std::abs(o[k] - std::round(o[k])) < 0.01;
            if (whole) seamless.insert({*a.inner->look, *b.inner->look});
        }
    EXPECT_GE(seamless.size(), 5u);
}

SegmentBox againstTop(const RoomRef& solid, std::array<V3, 4> side) {
    SegmentBox s;
    std::array<V3, 8> pts;
    for (int c = 0; c < 8; ++c) pts[c] = side[0] + V3{0, 5, 0};
    for (int i = 0; i < 4; ++i) pts[SIDE_CORNERS[BOTTOM][i]] = side[i];
    s.pts = pts;
    s.around = solid;
    InnerSide in;
    in.side = BOTTOM;
    in.look = BOTTOM;
    in.solid = solid;
    s.inner = in;
    return s;
}

// A side folded over the edge between the solid's top and a wall face: every side on the top
// is textured as a wall.
TEST(TextureAround, FoldOntoAWallMakesTheTopPlain) {
    RoomRef solid = solidAt(0, 0, 0, 20, {0, 0, 0.001});
    Segments segs{againstTop(solid, {V3{0, 20, 5}, {0, 20, 15}, {10, 20, 15}, {10, 20, 5}})};
    textureAround(segs, *solid);
    EXPECT_FALSE(segs[0].inner->plain);

    segs.push_back(againstTop(solid, {V3{0, 15, 0}, {0, 20, 0}, {10, 20, 5}, {10, 20, 0}}));
    textureAround(segs, *solid);
    EXPECT_TRUE(segs[0].inner->plain);
    EXPECT_TRUE(segs[1].inner->plain);
}

bool sound(const Segments& segs) {
    return std::all_of(segs.begin(), segs.end(),
                       [](const SegmentBox& s) { return soundCell(*s.pts); });
}

// Every edge corner goes onto its edge, except where three corners of a side would lie in a
// line along it: the middle one stays LEAST in. With nothing to relax, the fill stays sound.
TEST(TrueEdges, EdgeCornersGoOntoTheirEdges) {
    RadialFill fill = diamondFill();
    ASSERT_TRUE(sound(fill.segs));
    Segments segs = fill.segs;
    int relaxed = 0;
    auto depth =
        trueEdges(segs, fill, [&](std::span<SegmentBox>, const PointKeys& held, const CornerRule&) {
            ++relaxed;
            EXPECT_GT(held.size(), fill.pinned.size());
        });
    ASSERT_TRUE(depth);
    EXPECT_NEAR(*depth, LEAST, 1e-12);
    EXPECT_EQ(relaxed, 1);
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (int c = 0; c < 8; ++c) {
            V3 was = (*fill.segs[i].pts)[c];
            if (auto e = fill.exact(was)) {
                const double in = length((*segs[i].pts)[c] - *e);
                EXPECT_TRUE(in < 1e-4 || std::abs(in - LEAST) < 1e-4) << in;
            }
        }
}

TEST(TrueEdges, NothingWhenTheSegmentsComeOutUnsound) {
    RadialFill fill = diamondFill();
    Segments segs = fill.segs;
    auto turnInsideOut = [](std::span<SegmentBox> s, const PointKeys&, const CornerRule&) {
        for (V3& p : *s[0].pts) p.x = -p.x;
    };
    EXPECT_FALSE(trueEdges(segs, fill, turnInsideOut));
}

// Corners stepping along an edge, each just past the last, each needing LEAST more than the one
// before: past SINK deep, trueEdges gives up before relaxing anything.
TEST(TrueEdges, NothingWhenACornerWouldGoDeeperThanSink) {
    for (int steps : {5, 16}) {
        SCOPED_TRACE(steps);
        Segments segs;
        double x = 0;
        for (int i = 0; i < steps; ++i) {
            const double next = i == 0 ? 1 : x + 0.01;
            SegmentBox s;
            std::array<V3, 8> pts;
            for (int c = 0; c < 8; ++c) pts[c] = V3{10.0 + 3 * c + i, 20.0 + c * c, 5.0 * c + 1};
            pts[7] = {x, 0, 0};
            pts[6] = {next, 0, 0};
            pts[2] = {100, 0, 0};
            s.pts = pts;
            segs.push_back(s);
            x = next;
        }
        RadialFill fill;
        fill.exact = [](V3 p) -> std::optional<V3> {
            if (p.y == 0 && p.z == 0 && p.x < 50) return p + V3{0, 1e-3, 0};
            return std::nullopt;
        };
        fill.keepAt = [](V3, V3 p) { return p; };
        int relaxed = 0;
        auto count = [&](std::span<SegmentBox>, const PointKeys&, const CornerRule&) { ++relaxed; };
        EXPECT_FALSE(trueEdges(segs, fill, count));  // these made-up segments aren't sound
        EXPECT_EQ(relaxed, steps == 5 ? 1 : 0);
    }
}

// An edge that would leave a segment unsound whatever share of the way out its corner goes:
// the corner steps back until it is where it was, and the fill stays sound.
TEST(Straighten, StepsBackWhereTheEdgeWouldBreakASegment) {
    RadialFill fill = diamondFill();
    Segments segs = fill.segs;
    const V3 far = (*segs[0].pts)[SIDE_CORNERS[segs[0].inner->side][0]];
    auto exact = [&](V3 p) -> std::optional<V3> {
        if (p == far) return p + V3{0, 40, 0};
        return fill.exact(p);
    };
    straighten(segs, exact);
    EXPECT_TRUE(sound(segs));
}

// Straightening never leaves unsound what was sound, and takes edge corners out towards their
// edges as far as that allows.
TEST(Straighten, OutTowardsTheEdgesWhileSound) {
    RadialFill fill = diamondFill();
    Segments segs = fill.segs;
    straighten(segs, fill.exact);
    EXPECT_TRUE(sound(segs));
    int nearer = 0;
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (int c = 0; c < 8; ++c) {
            V3 was = (*fill.segs[i].pts)[c];
            auto e = fill.exact(was);
            if (!e) continue;
            V3 now = (*segs[i].pts)[c];
            EXPECT_LE(length(now - *e), length(was - *e) + 1e-4);
            nearer += length(now - *e) < length(was - *e) - 1e-3;
        }
    EXPECT_GT(nearer, 0);
    for (const SegmentBox& s : segs)
        for (V3 p : *s.pts)
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(p[k] >= s.lo[k] && p[k] <= s.hi[k]);
}

}  // namespace
}  // namespace cubrik
