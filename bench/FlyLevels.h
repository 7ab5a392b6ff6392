#pragma once
// A 900-segment level for the fly-through's benchmarks: nine corridors of 100 boxes side by side,
// each box closed and textured on its four long sides, a different texture every box, and a
// sliding-free pack of 900 textures.
#include "../tests/fly/Corridor.h"
#include "../tests/fly/TestPack.h"

namespace cubrik::bench {

inline TexturedLevel corridors(int rows, int length, int textures) {
    TexturedLevel all;
    for (int r = 0; r < rows; ++r) {
        TexturedLevel row = test::corridor(length);
        const int vertexBase = static_cast<int>(all.positions.size() / 3);
        for (std::size_t i = 0; i < row.positions.size(); i += 3) {
            all.positions.push_back(row.positions[i]);
            all.positions.push_back(row.positions[i + 1]);
            all.positions.push_back(row.positions[i + 2] - 20.0f * static_cast<float>(r));
        }
        for (std::int32_t v : row.verts) all.verts.push_back(v + vertexBase);
        for (std::int32_t c : row.children) all.children.push_back(c < 0 ? c : c + all.segments);
        for (std::size_t k = 0; k < row.base.size(); ++k)
            all.base.push_back(row.base[k] < 0 ? -1 : static_cast<std::int32_t>((all.segments + k / 6) * 7 % textures));
        all.overlay.insert(all.overlay.end(), row.overlay.begin(), row.overlay.end());
        all.uvl.insert(all.uvl.end(), row.uvl.begin(), row.uvl.end());
        all.wallType.insert(all.wallType.end(), row.wallType.begin(), row.wallType.end());
        all.segments += row.segments;
    }
    all.version = 1;
    all.radius = 0.5 * std::sqrt(std::pow(20.0 * length, 2) + 400 + std::pow(20.0 * rows, 2));
    return all;
}

inline test::PackImage benchPack(int textures, int sprites) {
    test::PackPlan s;
    s.textures = textures;
    s.sprites = sprites;
    // Noise over a texture's own 48 colours: about as hard to compress as the games' pictures.
    s.pixel = [](int e, int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(e * 73856093 ^ x * 19349663 ^ y * 83492791);
        h ^= h >> 13;
        h *= 0x5bd1e995;
        h ^= h >> 15;
        return static_cast<std::uint8_t>((e * 5 + h % 48) % 250 + 2);
    };
    return test::makeTestPack(s);
}

}  // namespace cubrik::bench
