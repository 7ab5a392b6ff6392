/*
 * Writes JSON with no white space and with object keys sorted, so that equal values always give
 * equal text. Keys are ordered by UTF-16 code units rather than bytes. Numbers go through
 * appendNumber and strings through appendString, as the document writer does. appendCanonicalRoom
 * writes a Room straight from its fields in this same form, without building JSON first, so its
 * text can be compared with appendCanonical's text for a stored room.
 */
#include "cubrik/doc/CanonicalJson.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

// Order by UTF-16 code units: characters past U+FFFF sort as their leading surrogate does.
char32_t sortUnit(char32_t c) { return c >= 0x10000 ? 0xd800 + ((c - 0x10000) >> 10) : c; }

// Example: U+1F600 becomes 0xD83D in sortUnit, so it sorts before U+E000 even though its UTF-8
// bytes are larger. When one key runs out first it comes first: "ab" sorts before "abc".
bool keyBefore(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = sortUnit(nextChar(a, i)), y = sortUnit(nextChar(b, j));
        if (x != y) return x < y;
    }
    return i == a.size() && j < b.size();
}

// Sorts pointers to the keys rather than copies of them, then looks up each value again by its
// key.
void appendObject(std::string& out, const Json& v) {
    std::vector<const std::string*> keys;
    keys.reserve(v.size());
    for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(&it.key());
    std::sort(keys.begin(), keys.end(),
              [](const std::string* a, const std::string* b) { return keyBefore(*a, *b); });
    out += '{';
    bool first = true;
    for (const std::string* k : keys) {
        if (!first) out += ',';
        first = false;
        appendString(out, *k);
        out += ':';
        appendCanonical(out, v.at(*k));
    }
    out += '}';
}

// Writes the name between quotes without escaping, so it is only for the plain names given in this
// file.
void key(std::string& out, std::string_view k, bool& first) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += k;
    out += "\":";
}

void integer(std::string& out, std::string_view k, std::int64_t n, bool& first) {
    key(out, k, first);
    out += std::to_string(n);
}

}  // namespace

// Objects and arrays recurse. Integers keep their exact digits through to_string, while floats go
// through appendNumber. Any other kind is written as null.
void appendCanonical(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::object: appendObject(out, v); break;
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& item : v) {
                if (!first) out += ',';
                first = false;
                appendCanonical(out, item);
            }
            out += ']';
            break;
        }
        case Json::value_t::string: appendString(out, v.get_ref<const std::string&>()); break;
        case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
        case Json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
        case Json::value_t::number_float: appendNumber(out, v.get<double>()); break;
        default: out += "null"; break;
    }
}

std::string canonicalJson(const Json& v) {
    std::string out;
    appendCanonical(out, v);
    return out;
}

// The keys in character order, each written when the document writer writes it.
void appendCanonicalRoom(std::string& out, const Room& r) {
    bool first = true;
    out += '{';
    // axis is written only when it is 0 or 2; any other value is left out entirely.
    if (r.axis == 0 || r.axis == 2) integer(out, "axis", r.axis, first);
    integer(out, "d", r.d, first);
    // energy is written only for a box that isn't solid, so a solid box with energy set gives the
    // same text as one without it.
    if (r.energy && !r.solid) {
        key(out, "energy", first);
        out += "true";
    }
    // A grate equal to the first entry of GRATES is left out, just like a default.
    if (grateOf(r) != GRATES[0].id) integer(out, "grate", grateOf(r), first);
    integer(out, "h", r.h, first);
    key(out, "id", first);
    appendString(out, r.id);
    if (doorKeyOf(r) != DoorKey::None) {
        key(out, "key", first);
        appendString(out, idOf(r.key));
    }
    key(out, "name", first);
    appendString(out, r.name);
    if (!r.open.empty()) {
        key(out, "open", first);
        out += '[';
        for (std::size_t i = 0; i < r.open.size(); ++i) {
            if (i) out += ',';
            appendString(out, idOf(r.open[i]));
        }
        out += ']';
    }
    if (r.rot) {
        key(out, "rot", first);
        out += '[';
        // rot is always written as exactly three numbers.
        for (int i = 0; i < 3; ++i) {
            if (i) out += ',';
            appendNumber(out, (*r.rot)[i]);
        }
        out += ']';
    }
    if (r.shape != Shape::Box) {
        key(out, "shape", first);
        appendString(out, idOf(r.shape));
    }
    if (r.sideCount) {
        key(out, "sideCount", first);
        appendNumber(out, *r.sideCount);
    }
    if (r.sides != SideKind::Open) {
        key(out, "sides", first);
        appendString(out, idOf(r.sides));
    }
    if (r.solid) {
        key(out, "solid", first);
        out += "true";
    }
    key(out, "theme", first);
    appendString(out, idOf(r.theme));
    // w, x, y and z come last because they sort after every other key.
    integer(out, "w", r.w, first);
    integer(out, "x", r.x, first);
    integer(out, "y", r.y, first);
    integer(out, "z", r.z, first);
    out += '}';
}

std::string canonicalRoom(const Room& r) {
    std::string out;
    appendCanonicalRoom(out, r);
    return out;
}

}  // namespace cubrik
