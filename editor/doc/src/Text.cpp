/*
 * UTF-8 helpers for the document code: decoding one character at a time, encoding, cutting to a
 * number of characters, a small lower-casing table and a white-space test. nextChar never throws
 * and always moves on by at least one byte. A malformed sequence yields REPLACEMENT_CHAR and steps
 * past only its first byte, so decoding picks up again at the next byte.
 */
#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

bool continuation(std::string_view s, std::size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

}  // namespace

char32_t nextChar(std::string_view s, std::size_t& i) {
    // The caller must make sure that i < s.size().
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    if ((b & 0xE0) == 0xC0) {
        length = 2, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, c = b & 0x07, least = 0x10000;
    } else {
        // A stray continuation byte, or a lead byte from 0xF8 up, is replaced on its own.
        ++i;
        return REPLACEMENT_CHAR;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!continuation(s, i + k)) {
            // A short sequence moves past its lead byte only. For example, C3 41 gives a
            // replacement character and then 'A'.
            ++i;
            return REPLACEMENT_CHAR;
        }
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++i;
        return REPLACEMENT_CHAR;
    }
    i += length;
    return c;
}

void appendChar(std::string& out, char32_t c) {
    // The encoding length is chosen by size alone, so c is expected to be a character that
    // nextChar could yield.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    // The reserve uses the byte count, which is never below the number of characters.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out += nextChar(s, i);
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) appendChar(out, c);
    return out;
}

std::string firstChars(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    // The cut always falls on a boundary that nextChar finds, and each malformed byte counts as
    // one character.
    for (std::size_t count = 0; count < n && i < s.size(); ++count) nextChar(s, i);
    return std::string(s.substr(0, i));
}

namespace {

// Maps capital letters to small ones for ASCII, Latin-1 (not ×, 0xD7), Latin Extended-A (even or
// odd capitals by range, plus Ÿ to ÿ), basic Greek and basic Cyrillic. Every other character comes
// back unchanged.
char32_t lowerChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x178) return 0xFF;
        bool evenUpper = (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && c % 2 == 0) return c + 1;
        if (oddUpper && c % 2 == 1) return c + 1;
        return c;
    }
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) && c % 2 == 0) return c + 1;
    return c;
}

}  // namespace

std::u32string lowerCase(std::u32string_view s) {
    std::u32string out(s);
    for (char32_t& c : out) c = lowerChar(c);
    return out;
}

// Covers the Unicode white-space characters and also the byte order mark U+FEFF.
bool isSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace cubrik
