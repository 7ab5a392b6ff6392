#pragma once
// Small levels made from segments' corners, for the game view's tests.
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/V3.h"
#include "cubrik/game/Level.h"

namespace cubrik::test {

inline std::array<V3, 8> boxCorners(V3 lo, V3 hi) {
    std::array<V3, 8> out;
    for (int c = 0; c < 8; ++c) out[c] = cornerAt(Span{lo, hi}, c);
    return out;
}

inline Vertex vertexOf(V3 p) {
    auto fix = [](double x) { return static_cast<std::int32_t>(x * 65536.0); };
    return {fix(p.x), fix(p.y), fix(p.z)};
}

// A level of these segments: vertices numbered in the order first met, and every side whose
// four vertices another segment's side has opened onto that segment.
inline Level levelOf(const std::vector<std::array<V3, 8>>& segments) {
    Level level;
    std::map<std::array<std::int32_t, 3>, int> number;
    for (const auto& corners : segments) {
        Segment s;
        for (int c = 0; c < 8; ++c) {
            const Vertex v = vertexOf(corners[c]);
            auto [it, added] = number.try_emplace({v.x, v.y, v.z}, int(level.vertices.size()));
            if (added) level.vertices.push_back(v);
            s.verts[c] = it->second;
        }
        level.segments.push_back(s);
    }
    std::map<std::array<int, 4>, std::pair<int, int>> faces;
    for (int i = 0; i < int(level.segments.size()); ++i)
        for (int k = 0; k < 6; ++k) {
            std::array<int, 4> key;
            for (int p = 0; p < 4; ++p) key[p] = level.segments[i].verts[SIDE_CORNERS[k][p]];
            std::sort(key.begin(), key.end());
            auto [it, added] = faces.try_emplace(key, i, k);
            if (added) continue;
            auto [j, m] = it->second;
            level.segments[i].sides[k].child = j;
            level.segments[j].sides[m].child = i;
        }
    return level;
}

// Two cubes of 20, one behind the other, sharing the first's back side; the first's corner 5
// (vertex 5, on the shared side) is pulled far enough that one diagonal of the shared side
// makes the second segment bend in. Vertices 0 to 7 are the first's corners, 8 to 11 the
// second's back corners.
inline Level bentPair() {
    std::array<V3, 8> a = boxCorners({0, 0, 0}, {20, 20, 20});
    std::array<V3, 8> b = boxCorners({0, 0, 20}, {20, 20, 40});
    const V3 pulled = a[5] + V3{1, 11, 11};
    a[5] = pulled;
    b[1] = pulled;
    return levelOf({a, b});
}

}  // namespace cubrik::test
