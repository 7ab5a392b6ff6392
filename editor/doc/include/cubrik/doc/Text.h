#pragma once
// Text as documents hold it: UTF-8, counted in characters (code points). A byte that starts no
// valid character counts as one character, U+FFFD, so that broken text is never split further.
#include <cstddef>
#include <string>
#include <string_view>

namespace cubrik {

inline constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;

// The character that starts at s[i], moving i past it; a broken sequence gives U+FFFD and
// moves one byte.
char32_t nextChar(std::string_view s, std::size_t& i);

// Appends c as UTF-8.
void appendChar(std::string& out, char32_t c);

// The characters of s (U+FFFD for broken bytes), and back.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);

// The first n characters of s, never cutting a character in two.
std::string firstChars(std::string_view s, std::size_t n);

// s in lower case: ASCII and the Latin, Greek and Cyrillic letters with a single lower-case form.
std::u32string lowerCase(std::u32string_view s);

// White space as text fields trim it (ASCII, no-break and the Unicode spaces).
bool isSpace(char32_t c);

}  // namespace cubrik
