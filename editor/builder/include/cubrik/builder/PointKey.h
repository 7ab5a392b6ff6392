#pragma once
// An exact key for a point: equal exactly when all three coordinates are equal.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "cubrik/builder/V3.h"

namespace cubrik {

struct PointKey {
    std::uint64_t x = 0, y = 0, z = 0;
    friend bool operator==(const PointKey&, const PointKey&) = default;
};

// Adding 0.0 turns -0 into +0, so that the two zeros, which compare equal, share a key.
inline PointKey pointKey(V3 p) {
    return {std::bit_cast<std::uint64_t>(p.x + 0.0), std::bit_cast<std::uint64_t>(p.y + 0.0),
            std::bit_cast<std::uint64_t>(p.z + 0.0)};
}

// The point a key was made from, with the exact same values.
inline V3 pointOf(PointKey k) {
    return {std::bit_cast<double>(k.x), std::bit_cast<double>(k.y), std::bit_cast<double>(k.z)};
}

struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const noexcept {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (k.y + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xC2B2AE3D27D4EB4Full;
        h ^= (k.z + 0x165667B19E3779F9ull + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

}  // namespace cubrik
