#pragma once
// The fixed start of a pack, shared by the parser and the bounded inflater.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cubrik/Result.h"

namespace cubrik::pack {

inline constexpr std::size_t HEADER_BYTES = 12;  // magic, version, game, T and S
inline constexpr std::size_t PALETTE_AT = 12;
inline constexpr std::size_t LIGHT_AT = 780;
inline constexpr std::size_t TABLES_AT = 8972;

struct Counts {
    int textures = 0;
    int sprites = 0;
};

// T and S from the first HEADER_BYTES of a pack, once its magic, version and counts are known
// good. Fewer bytes fail as incomplete, unless those there already show another format.
Result<Counts> readHeader(std::span<const std::uint8_t> bytes);

}  // namespace cubrik::pack
