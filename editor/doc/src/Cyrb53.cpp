/*
 * Hashes text into a number of at most 53 bits and writes it in hexadecimal. The text is fed in as
 * UTF-16 code units, with any broken byte counted as U+FFFD. Each unit goes into two 32-bit
 * states. finish mixes the two states into each other and joins 21 bits of h2 above the 32 bits of
 * h1.
 */
#include "cubrik/doc/Cyrb53.h"

#include <charconv>

#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

struct Cyrb53 {
    std::uint32_t h1 = 0xdeadbeefu;
    std::uint32_t h2 = 0x41c6ce57u;

    void unit(std::uint32_t c) {
        h1 = (h1 ^ c) * 0x9e3779b1u;
        h2 = (h2 ^ c) * 0x5f356495u;
    }

    std::uint64_t finish() {
        h1 = (h1 ^ (h1 >> 16)) * 0x85ebca6bu;
        h1 ^= (h2 ^ (h2 >> 13)) * 0xc2b2ae35u;
        h2 = (h2 ^ (h2 >> 16)) * 0x85ebca6bu;
        h2 ^= (h1 ^ (h1 >> 13)) * 0xc2b2ae35u;
        // Keeping 21 bits of h2 makes the result less than 2^53.
        return (std::uint64_t{h2 & 0x1fffffu} << 32) + h1;
    }
};

}  // namespace

std::uint64_t cyrb53(std::string_view utf8) {
    Cyrb53 h;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {  // most of a key's text: no decoding needed
            h.unit(b);
            ++i;
            continue;
        }
        // nextChar advances i itself, past the whole sequence or past a single broken byte.
        char32_t c = nextChar(utf8, i);
        if (c >= 0x10000) {  // a surrogate pair, as the hash counts UTF-16 units
            c -= 0x10000;
            h.unit(0xd800 + (c >> 10));
            h.unit(0xdc00 + (c & 0x3ff));
        } else {
            h.unit(c);
        }
    }
    return h.finish();
}

std::string cyrb53Text(std::string_view utf8) {
    char buf[20];
    // The largest value, 2^53 - 1, takes 14 hex digits, so 20 bytes is enough. to_chars writes
    // lower-case digits with no leading zeros.
    auto result = std::to_chars(buf, buf + sizeof buf, cyrb53(utf8), 16);
    return {buf, result.ptr};
}

}  // namespace cubrik
