/*
 * Builds the drawable geometry of a level from its blockout and segments. The output holds
 * textured side triangles grouped by texture, shell quads per owning room, cube edges of each
 * segment, an outline of boundaries and creases, and textured wall quads. Points are converted to
 * view axes, and each quad is split into two triangles facing a chosen outward direction. Edges
 * are matched through rounded point keys, so an edge met from either end and from neighbouring
 * faces compares equal. The outline is merged into longer lines and sorted, so the result does not
 * depend on hash order.
 */
#include "cubrik/view/LevelGeometry.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "cubrik/builder/Against.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/SideTexture.h"
#include "cubrik/builder/TextureCoords.h"
#include "cubrik/builder/WallFaces.h"

namespace cubrik::view {

namespace {

using EdgeKey = std::pair<PointKey, PointKey>;

struct EdgeKeyHash {
    std::size_t operator()(const EdgeKey& k) const noexcept {
        PointKeyHash h;
        return h(k.first) * 1000003u ^ h(k.second);
    }
};

EdgeKey edgeKey(V3 a, V3 b) {
    PointKey ka = pointKey(a), kb = pointKey(b);
    // Orders the two ends so an edge read a→b and b→a gets the same key.
    if (std::tie(kb.x, kb.y, kb.z) < std::tie(ka.x, ka.y, ka.z)) std::swap(ka, kb);
    return {ka, kb};
}

V3 triNormal(const std::array<V3, 3>& t) { return normalized(cross(t[1] - t[0], t[2] - t[0])); }

std::array<V3, 4> inView(const std::array<V3, 4>& q) {
    return {toView(q[0]), toView(q[1]), toView(q[2]), toView(q[3])};
}

std::array<TexTriangle, 2> texTriangles(const std::array<V3, 4>& q, const SideUvs& uv, V3 out) {
    std::array<std::array<int, 3>, 2> which;
    // which reports the corner indices each triangle took, so the UVs follow their corners after
    // reorienting and refolding.
    auto tris = splitQuad(q, out, &which);
    std::array<TexTriangle, 2> r;
    for (int t = 0; t < 2; ++t) {
        r[t].at = tris[t];
        for (int n = 0; n < 3; ++n) r[t].uv[n] = uv[which[t][n]];
        r[t].normal = triNormal(tris[t]);
    }
    return r;
}

// Joins lines that run on in one line: where exactly two lines meet at a point and carry on in
// the same direction, they become one.
std::vector<Line> mergeRunningOn(const std::vector<Line>& lines) {
    std::unordered_map<PointKey, std::vector<int>, PointKeyHash> at;
    for (int i = 0; i < int(lines.size()); ++i)
        for (V3 p : lines[i]) at[pointKey(p)].push_back(i);
    std::vector<bool> used(lines.size(), false);
    auto onward = [&](int from, V3 p) -> int {
        const auto& here = at[pointKey(p)];
        // A chain runs on only through a point where exactly two lines meet; a point with three or
        // more lines stays a break.
        if (here.size() != 2) return -1;
        int next = here[0] == from ? here[1] : here[0];
        if (used[next]) return -1;
        V3 a = normalized(lines[from][1] - lines[from][0]);
        V3 b = normalized(lines[next][1] - lines[next][0]);
        // Parallel in either direction counts, since a line may be stored end first;
        // (0,0,0)–(1,0,0) and (1,0,0)–(2,0,0) become (0,0,0)–(2,0,0).
        return std::abs(dot(a, b)) > 1 - 1e-9 ? next : -1;
    };
    auto far = [&](int i, V3 p) { return pointKey(lines[i][0]) == pointKey(p) ? lines[i][1] : lines[i][0]; };
    std::vector<Line> out;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (used[i]) continue;
        used[i] = true;
        V3 ends[2] = {lines[i][0], lines[i][1]};
        // Extends from each end of the seed line in turn; the used flags keep a line from joining
        // two chains.
        for (int e = 0; e < 2; ++e) {
            int cur = i;
            for (int next; (next = onward(cur, ends[e])) >= 0;) {
                used[next] = true;
                ends[e] = far(next, ends[e]);
                cur = next;
            }
        }
        out.push_back({ends[0], ends[1]});
    }
    return out;
}

}  // namespace

std::array<std::array<V3, 3>, 2> splitQuad(const std::array<V3, 4>& q, V3 out,
                                           std::array<std::array<int, 3>, 2>* which) {
    auto orient = [&](std::array<int, 3> t) {
        V3 n = cross(q[t[1]] - q[t[0]], q[t[2]] - q[t[0]]);
        // Swapping the last two corners flips the winding, so the normal points along out.
        if (dot(n, out) < 0) std::swap(t[1], t[2]);
        return t;
    };
    std::array<int, 3> a = orient({0, 1, 2}), b = orient({0, 2, 3});
    // Folded against out: corner 3 stands out beyond the plane of 0, 1, 2.
    V3 n = cross(q[a[1]] - q[a[0]], q[a[2]] - q[a[0]]);
    double len = length(n);
    // When corner 3 stands out beyond that plane, the quad is split along the 1–3 diagonal instead
    // of 0–2. A zero-area first triangle keeps the 0–2 split.
    if (len > 0 && dot(q[3] - q[0], n / len) > 1e-9) a = orient({0, 1, 3}), b = orient({1, 2, 3});
    if (which) *which = {a, b};
    return {{{q[a[0]], q[a[1]], q[a[2]]}, {q[b[0]], q[b[1]], q[b[2]]}}};
}

LevelGeometryRef levelGeometry(const BlockoutRef& b, const Segments& segs) {
    auto g = std::make_shared<LevelGeometry>();
    // A null blockout gives empty geometry, not null.
    if (!b) return g;
    FaceMap map = faceMap(segs);
    struct EdgeSeen {
        V3 a, b;
        V3 normal;
        bool bent = false;
        int count = 0;
    };
    std::unordered_map<EdgeKey, EdgeSeen, EdgeKeyHash> outline;
    std::unordered_set<EdgeKey, EdgeKeyHash> cubes;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const int seg = static_cast<int>(i);
        const SegmentBox& s = segs[i];
        auto corners = segmentCorners(s);
        V3 middle;
        for (V3 c : corners) middle = middle + c;
        // The middle is the corner sum divided by 8; each side's middle minus this gives that
        // side's outward direction.
        middle = middle / 8.0;
        for (const auto& e : SEGMENT_EDGES) {
            V3 a = toView(corners[e[0]]), c = toView(corners[e[1]]);
            // Edges shared by neighbouring segments are kept once.
            if (cubes.insert(edgeKey(a, c)).second) g->cubes.push_back({a, c});
        }
        for (int side = 0; side < 6; ++side) {
            // A side the face map lists more than once for this segment is skipped.
            if (map.sidesAt(seg, side).size() > 1) continue;
            const RoomRef solid = against(b, s, side);
            // The side belongs to the solid it lies against, if any, otherwise to the segment's
            // room; with neither, the Rock theme textures it.
            const RoomRef& owner = solid ? solid : s.room;
            const ThemeId theme = owner ? owner->theme : ThemeId::Rock;
            auto level = sideCorners(s, side);
            V3 mean = (level[0] + level[1] + level[2] + level[3]) / 4.0;
            V3 out = toView(mean) - toView(middle);
            auto q = inView(level);
            auto tris = texTriangles(q, sideUV(s, side), out);
            int tex = sideTexture(theme, s, side);
            // Sides are grouped by texture id so each texture's triangles can be drawn together.
            auto& list = g->sides[tex];
            for (const auto& t : tris) {
                list.push_back(t);
                g->solidCorners.insert(g->solidCorners.end(), t.at.begin(), t.at.end());
            }
            ++g->sideCount;
            // The shell faces out of its box: out of the room's segment, or out of the solid.
            if (owner) {
                ShellSide sh;
                // Against a solid, the shell is turned to face out of the solid, which points back
                // into this segment.
                V3 way = solid ? out * -1.0 : out;
                auto st = splitQuad(q, way);
                std::copy(st[0].begin(), st[0].end(), sh.at.begin());
                std::copy(st[1].begin(), st[1].end(), sh.at.begin() + 3);
                sh.normal = normalized(triNormal(st[0]) + triNormal(st[1]));
                g->shells[owner.get()].push_back(sh);
            }
            V3 n = normalized(tris[0].normal + tris[1].normal);
            for (int e = 0; e < 4; ++e) {
                V3 a = q[e], c = q[(e + 1) % 4];
                // Only the first side's normal is stored; any later side marks the edge bent when
                // its normal's dot with that one is below OUTLINE_FLAT.
                auto [it, fresh] = outline.try_emplace(edgeKey(a, c), EdgeSeen{a, c, n});
                if (!fresh && dot(it->second.normal, n) < OUTLINE_FLAT) it->second.bent = true;
                ++it->second.count;
            }
        }
    }
    for (const auto& [key, e] : outline)
        if (e.count == 1 || e.bent) g->outline.push_back({e.a, e.b});
    g->outline = mergeRunningOn(g->outline);
    // Hash order is no order to draw in: sort so that a build always draws the same.
    std::sort(g->outline.begin(), g->outline.end(), [](const Line& x, const Line& y) {
        return std::tie(x[0].x, x[0].y, x[0].z, x[1].x, x[1].y, x[1].z) <
               std::tie(y[0].x, y[0].y, y[0].z, y[1].x, y[1].y, y[1].z);
    });
    for (const WallFace& w : wallFaces(b, segs)) {
        WallQuad wq;
        wq.room = w.room;
        wq.kind = w.kind;
        wq.tex = w.tex;
        auto q = inView(w.corners);
        // The quad's own winding serves as out, so its triangles keep the wall's facing.
        V3 n = cross(q[1] - q[0], q[2] - q[0]);
        wq.tris = texTriangles(q, w.uv, n);
        g->walls.push_back(wq);
    }
    return g;
}

}  // namespace cubrik::view
