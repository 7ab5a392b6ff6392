#pragma once
// The rules for names that came from outside (a file, a typed name) before they reach the user's
// eyes or a file name. Control characters and the bidirectional controls are never obeyed: a
// file name can't hold them, and a name shown holds a visible mark in their place, so that
// "Level\u202Egnp.exe" can't pass for "Levelexe.png" and a newline can't spill onto the next row.
#include <string>
#include <string_view>

namespace cubrik {

// C0 and C1 control characters: U+0000 to U+001F and U+007F to U+009F.
bool isControlChar(char32_t c);
// The marks and embeddings that reorder text: U+200E, U+200F, U+202A to U+202E and U+2066 to
// U+2069.
bool isBidiControl(char32_t c);
// Either of the two: what no file name may hold and no shown name may obey.
bool isHiddenChar(char32_t c);

// The name as shown to the user, on one line: each hidden character becomes "‹U+202E›" (its
// code in four or more hex digits), broken UTF-8 becomes U+FFFD; everything else is kept.
std::string shownName(std::string_view name);

}  // namespace cubrik
