#pragma once
// Cutting UTF-8 text by characters without splitting one in two. A byte that continues a
// character (10xxxxxx) belongs to the character before it, so broken text is never split
// further and never read past its end.
#include <cstddef>
#include <string_view>

namespace cubrik::utf8 {

constexpr bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the character that starts at `at` ends.
constexpr std::size_t charEnd(std::string_view s, std::size_t at) {
    std::size_t end = at + 1;
    while (end < s.size() && continues(s[end])) ++end;
    return end;
}

// The longest start of s that holds at most `chars` characters and at most `bytes` bytes.
constexpr std::string_view cut(std::string_view s, std::size_t chars,
                               std::size_t bytes = std::string_view::npos) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < chars && end < s.size(); ++n) {
        std::size_t next = charEnd(s, end);
        if (next > bytes) break;
        end = next;
    }
    return s.substr(0, end);
}

}  // namespace cubrik::utf8
