/*
 * Writes JSON text straight into the caller's string. appendNumber and appendString give the text
 * of single values. JsonWriter keeps a stack of member counts, one for each open object or array,
 * to decide where commas and line breaks go. It also keeps a flag, set by key(), so that the value
 * after a key takes no separator. With an indent of 0 the output has no white space at all.
 */
#include "cubrik/doc/JsonWriter.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "cubrik/doc/Text.h"

namespace cubrik {

void appendNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    // Minus zero is written "0", never "-0".
    if (x == 0) {  // also minus zero
        out += '0';
        return;
    }
    // Plain digits where they stay readable, as JSON writers usually do; an exponent beyond.
    double a = std::fabs(x);
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double: 0.1 gives "0.1", and 1e21 gives "1e+21".
    auto format = a >= 1e-6 && a < 1e21 ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, x, format);
    out.append(buf, result.ptr);
}

std::string numberText(double x) {
    std::string out;
    appendNumber(out, x);
    return out;
}

void appendString(std::string& out, std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // A valid multi-byte character is copied as it stands. A broken byte is written as U+FFFD
        // in UTF-8, so broken input never reaches the output.
        if (b >= 0x80) {
            std::size_t start = i;
            char32_t c = nextChar(s, i);
            if (c == REPLACEMENT_CHAR)
                appendChar(out, c);
            else
                out.append(s.substr(start, i - start));
            continue;
        }
        ++i;
        switch (b) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (b < 0x20) {
                    out += "\\u00";
                    out += HEX[b >> 4];
                    out += HEX[b & 15];
                } else {
                    out += static_cast<char>(b);
                }
        }
    }
    out += '"';
}

JsonWriter::JsonWriter(std::string& out, int indent) : out_(out), indent_(indent) {}

// depth is the number of open containers, and each one adds indent_ spaces.
void JsonWriter::newLine(std::size_t depth) {
    if (indent_ == 0) return;
    out_ += '\n';
    out_.append(depth * static_cast<std::size_t>(indent_), ' ');
}

// A value right after a key stays on that key's line, and a top-level value takes no separator.
// Elsewhere every member after the first is preceded by a comma, and each member starts a new
// indented line.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (counts_.empty()) return;
    if (counts_.back()++ > 0) out_ += ',';
    newLine(counts_.size());
}

JsonWriter& JsonWriter::begin(char open) {
    beforeValue();
    out_ += open;
    counts_.push_back(0);
    return *this;
}

JsonWriter& JsonWriter::end(char close) {
    // An empty container closes on the same line, giving "{}" or "[]".
    bool any = counts_.back() > 0;
    counts_.pop_back();
    if (any) newLine(counts_.size());
    out_ += close;
    return *this;
}

JsonWriter& JsonWriter::beginObject() { return begin('{'); }
JsonWriter& JsonWriter::endObject() { return end('}'); }
JsonWriter& JsonWriter::beginArray() { return begin('['); }
JsonWriter& JsonWriter::endArray() { return end(']'); }

JsonWriter& JsonWriter::key(std::string_view k) {
    beforeValue();
    appendString(out_, k);
    // The space after the colon is written only when indenting.
    out_ += indent_ == 0 ? ":" : ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view s) {
    beforeValue();
    appendString(out_, s);
    return *this;
}

JsonWriter& JsonWriter::number(double x) {
    beforeValue();
    appendNumber(out_, x);
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t n) {
    beforeValue();
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool b) {
    beforeValue();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::value(const Json& v) {
    switch (v.type()) {
        case Json::value_t::object:
            beginObject();
            // Members are written in the object's own order, and each key goes through key() so it
            // is escaped.
            for (const auto& [k, member] : v.get_ref<const Json::object_t&>()) {
                key(k);
                value(member);
            }
            return endObject();
        case Json::value_t::array:
            beginArray();
            for (const auto& element : v) value(element);
            return endArray();
        case Json::value_t::string: return string(v.get_ref<const std::string&>());
        case Json::value_t::boolean: return boolean(v.get<bool>());
        case Json::value_t::number_integer: return integer(v.get<std::int64_t>());
        // Unsigned values are written apart from integer(), whose int64 parameter would wrap any
        // value above INT64_MAX.
        case Json::value_t::number_unsigned: {
            beforeValue();
            char buf[24];
            auto result = std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>());
            out_.append(buf, result.ptr);
            return *this;
        }
        case Json::value_t::number_float: return number(v.get<double>());
        default: return null();  // null, and the kinds a parsed text never holds
    }
}

std::string jsonText(const Json& v, int indent) {
    std::string out;
    JsonWriter(out, indent).value(v);
    return out;
}

}  // namespace cubrik
