#pragma once
// Names as the user types them: white space at both ends doesn't count.
#include <string>
#include <string_view>

#include "cubrik/doc/Text.h"

namespace cubrik {

inline std::string trimmed(std::string_view s) {
    std::u32string t = decode(s);
    std::size_t a = 0, b = t.size();
    while (a < b && isSpace(t[a])) ++a;
    while (b > a && isSpace(t[b - 1])) --b;
    return encode(std::u32string_view(t).substr(a, b - a));
}

}  // namespace cubrik
