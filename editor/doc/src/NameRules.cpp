/*
 * Classifies characters that don't show: C0 and C1 controls, and the Unicode bidirectional marks,
 * embeddings, overrides and isolates. shownName writes each such character as its U+ code between
 * single angle quotes so that it can be seen.
 */
#include "cubrik/doc/NameRules.h"

#include <cstdio>

#include "cubrik/doc/Text.h"

namespace cubrik {

bool isControlChar(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool isBidiControl(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isHiddenChar(char32_t c) { return isControlChar(c) || isBidiControl(c); }

std::string shownName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = nextChar(name, i);
        if (!isHiddenChar(c)) {
            appendChar(out, c);
            continue;
        }
        char code[16];
        // %04X pads to at least four hex digits, so a tab becomes ‹U+0009›.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        out += "\u2039";
        out += code;
        out += "\u203A";
    }
    return out;
}

}  // namespace cubrik
