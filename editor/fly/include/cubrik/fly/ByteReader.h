#pragma once
// A cursor over bytes from outside: little-endian reads, each checked against the data's length
// first. A read past the end throws PastEnd, for the reader to turn into its own message.
#include <cstddef>
#include <cstdint>
#include <span>

namespace cubrik {

class ByteReader {
public:
    struct PastEnd {};

    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return pos_; }
    // Whether n more bytes are there.
    bool has(std::size_t n) const { return n <= data_.size() - pos_; }

    // Moves to a position inside the data, or to its very end.
    void seek(std::size_t at) {
        if (at > data_.size()) throw PastEnd{};
        pos_ = at;
    }
    void skip(std::size_t n) {
        need(n);
        pos_ += n;
    }

    std::uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    std::uint16_t u16() {
        need(2);
        const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        need(4);
        const std::uint32_t v = static_cast<std::uint32_t>(data_[pos_]) |
                                static_cast<std::uint32_t>(data_[pos_ + 1]) << 8 |
                                static_cast<std::uint32_t>(data_[pos_ + 2]) << 16 |
                                static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

private:
    void need(std::size_t n) const {
        if (!has(n)) throw PastEnd{};
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace cubrik
