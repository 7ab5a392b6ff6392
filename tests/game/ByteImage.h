/*
 * Appends values through chainable calls to build expected file bytes, with text, raw and zeros
 * for unformatted runs.
 */
#pragma once
// Expected bytes, laid down field by field, little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace cubrik::test {

struct ByteImage {
    std::vector<std::uint8_t> b;
    // Appends the low width bytes of v, lowest first, so negative values come out in two's
    // complement and u16 and i16 write the same bytes.
    ByteImage& put(std::int64_t v, int width) {
        for (int i = 0; i < width; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    ByteImage& u8(std::int64_t v) { return put(v, 1); }
    ByteImage& u16(std::int64_t v) { return put(v, 2); }
    ByteImage& i16(std::int64_t v) { return put(v, 2); }
    ByteImage& i32(std::int64_t v) { return put(v, 4); }
    ByteImage& raw(const std::vector<std::uint8_t>& x) {
        b.insert(b.end(), x.begin(), x.end());
        return *this;
    }
    ByteImage& text(const std::string& s) { return raw({s.begin(), s.end()}); }
    ByteImage& zeros(std::size_t n) { return raw(std::vector<std::uint8_t>(n, 0)); }
    std::size_t size() const { return b.size(); }
};

}  // namespace cubrik::test
