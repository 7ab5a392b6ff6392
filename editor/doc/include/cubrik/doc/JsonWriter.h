#pragma once
// JSON text as the editor writes it. Numbers take the shortest form that reads back to the same
// value, whole numbers without a fraction; indented text puts every member and element on a line
// of its own, each key followed by ": ", and writes empty lists and objects as [] and {}.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cubrik {

// A JSON value as documents are read: objects keep their keys in the order read.
using Json = nlohmann::ordered_json;

// Appends x in the shortest form that reads back to x (whole numbers without a fraction);
// what JSON can't hold, infinities and NaN, is written as null.
void appendNumber(std::string& out, double x);
std::string numberText(double x);

// Appends s quoted and escaped; broken UTF-8 is written as U+FFFD.
void appendString(std::string& out, std::string_view s);

class JsonWriter {
public:
    // indent 0 writes compact JSON, else each nesting level is indented by that many spaces.
    explicit JsonWriter(std::string& out, int indent = 0);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);

    JsonWriter& string(std::string_view s);
    JsonWriter& number(double x);
    JsonWriter& integer(std::int64_t n);
    JsonWriter& boolean(bool b);
    JsonWriter& null();
    // A whole JSON value; its depth must be bounded by the caller (the writer recurses).
    JsonWriter& value(const Json& v);

private:
    void beforeValue();
    void newLine(std::size_t depth);
    JsonWriter& begin(char open);
    JsonWriter& end(char close);

    std::string& out_;
    int indent_;
    std::vector<int> counts_;  // members written so far, per open container
    bool afterKey_ = false;
};

// The text of a whole value, compact (indent 0) or indented.
std::string jsonText(const Json& v, int indent = 0);

}  // namespace cubrik
