/*
 * Builds and caches triangle meshes for room shapes. A mesh is a grid over the faces of the cube
 * from −1 to 1, cut where the shape asks and moved into place by the shape's map. Triangles the
 * map collapses are dropped, and each edge records up to two triangles that share it. meshOf keys
 * the cache by shape, side count and axis, so rooms with the same key share one immutable mesh.
 */
#include "cubrik/view/Mesh.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/ShapeModel.h"

namespace cubrik::view {

namespace {

using Key = std::tuple<int, int, int>;  // shape, sides, axis

std::vector<double> stops(const std::vector<double>& cuts) {
    // Always holds the ends −1 and 1; cuts outside the open interval are dropped and duplicates
    // merged, so cuts {0, 0, 2} give {−1, 0, 1}.
    std::vector<double> s{-1.0, 1.0};
    for (double c : cuts)
        if (c > -1 && c < 1) s.push_back(c);
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

struct EdgeKeyHash {
    std::size_t operator()(const std::pair<PointKey, PointKey>& k) const noexcept {
        PointKeyHash h;
        return h(k.first) * 31 + h(k.second);
    }
};

std::pair<PointKey, PointKey> edgeKey(V3 a, V3 b) {
    PointKey ka = pointKey(a), kb = pointKey(b);
    if (std::tie(kb.x, kb.y, kb.z) < std::tie(ka.x, ka.y, ka.z)) std::swap(ka, kb);
    return {ka, kb};
}

Mesh build(const Room& r) {
    auto shape = shapeOf(r);
    std::array<std::vector<double>, 3> at;
    // Without a shape every axis has only its two ends, giving a plain cube of 12 triangles.
    for (int k = 0; k < 3; ++k) at[k] = shape ? stops(shape->cuts()[k]) : std::vector<double>{-1, 1};
    auto place = [&](V3 u) { return shape ? shape->map(u) : u; };

    Mesh m;
    // Keys of the unmapped grid points: a corner shared by two faces is the same input point.
    std::vector<std::array<V3, 3>> input;
    for (int k = 0; k < 3; ++k) {
        int a = (k + 1) % 3, b = (k + 2) % 3;  // a × b points along +k
        for (int end = 0; end < 2; ++end) {
            double w = end ? 1 : -1;
            for (std::size_t i = 0; i + 1 < at[a].size(); ++i)
                for (std::size_t j = 0; j + 1 < at[b].size(); ++j) {
                    V3 q[4];
                    double as[4] = {at[a][i], at[a][i + 1], at[a][i + 1], at[a][i]};
                    double bs[4] = {at[b][j], at[b][j], at[b][j + 1], at[b][j + 1]};
                    for (int n = 0; n < 4; ++n) {
                        // Coordinate k is fixed at the face's end, while a and b walk the grid
                        // cell.
                        q[n][k] = w;
                        q[n][a] = as[n];
                        q[n][b] = bs[n];
                    }
                    // q runs counter-clockwise seen from +k; turn it round for the low end.
                    if (!end) std::swap(q[1], q[3]);
                    for (auto tri : {std::array<V3, 3>{q[0], q[1], q[2]}, std::array<V3, 3>{q[0], q[2], q[3]}}) {
                        V3 p0 = place(tri[0]), p1 = place(tri[1]), p2 = place(tri[2]);
                        // A triangle the map collapses to zero area is left out of both corners
                        // and input, so the two stay index-aligned: triangle t owns corners 3t to
                        // 3t + 2.
                        if (length(cross(p1 - p0, p2 - p0)) < 1e-12) continue;
                        input.push_back(tri);
                        m.corners.insert(m.corners.end(), {p0, p1, p2});
                    }
                }
        }
    }
    std::unordered_map<std::pair<PointKey, PointKey>, int, EdgeKeyHash> seen;
    for (std::size_t t = 0; t < input.size(); ++t)
        for (int e = 0; e < 3; ++e) {
            // Edge ends are stored in mapped form, but matched by their unmapped keys.
            auto key = edgeKey(input[t][e], input[t][(e + 1) % 3]);
            auto [it, fresh] = seen.emplace(key, static_cast<int>(m.edges.size()));
            if (fresh) {
                m.edges.push_back({m.corners[t * 3 + e], m.corners[t * 3 + (e + 1) % 3]});
                m.edgeTris.push_back({static_cast<int>(t), -1});
            } else if (m.edgeTris[it->second][1] < 0) {
                m.edgeTris[it->second][1] = static_cast<int>(t);
            }
        }
    return m;
}

}  // namespace

MeshRef meshOf(const Room& r) {
    static std::mutex lock;
    static std::map<Key, MeshRef> cache;
    // Polygon rooms share the Cylinder key for the same sides and axis, and every unshaped room
    // shares {0, 4, 1}.
    Key key = shaped(r) ? Key{static_cast<int>(r.shape == Shape::Polygon ? Shape::Cylinder : r.shape),
                              sidesOf(r), r.axis}
                        : Key{0, 4, 1};
    // The lock covers both lookup and build, so a key is never built twice at once; entries are
    // never removed.
    std::lock_guard guard(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = std::make_shared<const Mesh>(build(r));
    cache.emplace(key, mesh);
    return mesh;
}

}  // namespace cubrik::view
