/*
 * Turns a level name into one a file can carry, and tells whether a file name was made from a
 * level name. clean drops bidirectional controls and turns control and file-unfit characters into
 * spaces. It then halves runs of dots, strips spaces and leading dots, caps the result at 60
 * characters and falls back to "Untitled". namedFor compares a lower-cased file name without its
 * ".cubrik" ending to the cleaned, lower-cased level name, and it also accepts that name followed
 * by a space and digits.
 */
#include "cubrik/doc/NameMatch.h"

#include <algorithm>

#include "cubrik/doc/NameRules.h"
#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

constexpr std::size_t CLEAN_NAME_CHARS = 60;
constexpr std::u32string_view UNFIT = U"\\/:*?\"<>|";

void trimStart(std::u32string& s) {
    auto first = std::find_if(s.begin(), s.end(), [](char32_t c) { return !isSpace(c); });
    s.erase(s.begin(), first);
}

void trimEnd(std::u32string& s) {
    while (!s.empty() && isSpace(s.back())) s.pop_back();
}

// Each pair of dots in a row, taken from the left, becomes one dot.
std::u32string halveDots(const std::u32string& s) {
    std::u32string out;
    // For example, "...." gives "..", and "..." also gives "..": the third dot has no partner left
    // after the first pair.
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == U'.' && i + 1 < s.size() && s[i + 1] == U'.') ++i;
    }
    return out;
}

std::u32string clean(std::string_view levelName) {
    // Bidirectional controls go (they only reorder what is around them); other characters a
    // file name can't hold become spaces.
    std::u32string s;
    for (char32_t c : decode(levelName)) {
        if (isBidiControl(c)) continue;
        s += isControlChar(c) || UNFIT.find(c) != std::u32string_view::npos ? U' ' : c;
    }
    s = halveDots(s);
    trimStart(s);
    trimEnd(s);
    // Leading dots are stripped after a first trim and trimmed again after. For example, " . a"
    // trims to ". a", loses its dot to " a", and ends as "a".
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), [](char32_t c) { return c != U'.'; }));
    trimStart(s);
    trimEnd(s);
    // The cut may end on a space, hence the last trim. A name that held only spaces and dots is
    // empty by here and becomes "Untitled".
    if (s.size() > CLEAN_NAME_CHARS) s.resize(CLEAN_NAME_CHARS);
    trimEnd(s);
    return s.empty() ? U"Untitled" : s;
}

bool digitsOnly(std::u32string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

}  // namespace

std::string cleanName(std::string_view levelName) { return encode(clean(levelName)); }

bool namedFor(std::string_view fileName, std::string_view levelName) {
    std::u32string name = lowerCase(clean(levelName));
    // The file name is only lower-cased and never cleaned, so it must already hold the cleaned
    // form to match.
    std::u32string file = lowerCase(decode(fileName));
    constexpr std::u32string_view EXTENSION = U".cubrik";
    if (file.size() >= EXTENSION.size() && file.ends_with(EXTENSION))
        file.resize(file.size() - EXTENSION.size());
    if (file == name) return true;
    std::u32string_view rest(file);
    if (!rest.starts_with(name)) return false;
    rest.remove_prefix(name.size());
    // The rest must be a space and at least one digit. For a level "Level", the files "level 2"
    // and "level 12" match, while "level " and "level 2a" do not.
    return rest.size() >= 2 && rest[0] == U' ' && digitsOnly(rest.substr(1));
}

}  // namespace cubrik
