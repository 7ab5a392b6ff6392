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
    // Coordinates on a grid differ only in a few bits; a full 64-bit mix spreads them over
    // every bit, so tables that take their slot from the low bits stay even.
    static std::uint64_t mix(std::uint64_t h) {
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    }
    std::size_t operator()(const PointKey& k) const noexcept {
        std::uint64_t h = mix(k.x);
        h = mix(h ^ (k.y + 0x9E3779B97F4A7C15ull));
        h = mix(h ^ (k.z + 0x7F4A7C159E3779B9ull));
        return static_cast<std::size_t>(h);
    }
};

}  // namespace cubrik
