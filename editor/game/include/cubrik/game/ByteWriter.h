#pragma once
// A growing little-endian byte buffer. Values outside a width's range are written as their low
// bits (signed ones as two's complement); the caller keeps values within their widths.
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace cubrik {

class ByteWriter {
public:
    static constexpr std::size_t START = 65536;

    ByteWriter() : buf_(START) {}

    std::size_t position() const { return pos_; }

    void u8(std::int64_t v) { put(static_cast<std::uint64_t>(v), 1); }
    void u16(std::int64_t v) { put(static_cast<std::uint64_t>(v), 2); }
    void i16(std::int64_t v) { put(static_cast<std::uint64_t>(v), 2); }
    void u32(std::int64_t v) { put(static_cast<std::uint64_t>(v), 4); }
    void i32(std::int64_t v) { put(static_cast<std::uint64_t>(v), 4); }

    void bytes(std::span<const std::uint8_t> b) {
        if (b.empty()) return;
        room(b.size());
        std::memcpy(buf_.data() + pos_, b.data(), b.size());
        pos_ += b.size();
    }

    void zeros(std::size_t n) {
        room(n);
        std::memset(buf_.data() + pos_, 0, n);
        pos_ += n;
    }

    // Overwrites an i32 already written, to fill in an offset once it is known.
    void i32At(std::size_t at, std::int64_t v) {
        assert(at + 4 <= pos_);
        store(at, static_cast<std::uint64_t>(v), 4);
    }

    // A copy of the bytes written so far.
    std::vector<std::uint8_t> result() const {
        return {buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_)};
    }

    // The bytes written so far, taken without a copy; the writer is left empty.
    std::vector<std::uint8_t> take() && {
        buf_.resize(pos_);
        pos_ = 0;
        return std::move(buf_);
    }

private:
    void room(std::size_t n) {
        if (pos_ + n > buf_.size()) grow(n);
    }
    // Doubles the buffer until n more bytes fit.
    void grow(std::size_t n);

    void put(std::uint64_t v, int width) {
        room(width);
        store(pos_, v, width);
        pos_ += width;
    }

    void store(std::size_t at, std::uint64_t v, int width) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(buf_.data() + at, &v, static_cast<std::size_t>(width));
        } else {
            for (int i = 0; i < width; ++i)
                buf_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }

    std::vector<std::uint8_t> buf_;
    std::size_t pos_ = 0;
};

}  // namespace cubrik
