#include "cubrik/window/VersionOrder.h"

#include <cstdint>
#include <limits>

namespace cubrik {
namespace {

std::string_view release(std::string_view v) {
    std::size_t cut = v.find_first_of("+-");
    return cut == std::string_view::npos ? v : v.substr(0, cut);
}

// The leading digits of one part; a part too big for 64 bits counts as the largest number,
// so an absurd version compares sanely instead of wrapping round.
std::uint64_t partValue(std::string_view part) {
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t n = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (n > (MAX - digit) / 10) return MAX;
        n = n * 10 + digit;
    }
    return n;
}

// The next dot-separated part of v from `at`, moving `at` past it; empty past the end.
std::string_view nextPart(std::string_view v, std::size_t& at) {
    if (at > v.size()) return {};
    std::size_t dot = v.find('.', at);
    if (dot == std::string_view::npos) dot = v.size();
    std::string_view part = v.substr(at, dot - at);
    at = dot + 1;
    return part;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
    a = release(a);
    b = release(b);
    std::size_t i = 0, j = 0;
    while (i <= a.size() || j <= b.size()) {
        std::uint64_t x = partValue(nextPart(a, i));
        std::uint64_t y = partValue(nextPart(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace cubrik
