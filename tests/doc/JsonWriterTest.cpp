/*
 * Tests the JSON writer. numberText must give the shortest text that parses back to the same
 * double, with whole numbers below 1e21 written as plain digits and NaN or infinity written as
 * null. appendString escapes strings and repairs broken UTF-8, and jsonText lays values out
 * compactly or indented.
 */
#include "cubrik/doc/JsonWriter.h"

#include <cmath>
#include <bit>
#include <limits>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace cubrik {
namespace {

TEST(JsonWriter, NumbersTakeTheShortestFormThatReadsBack) {
    const std::pair<double, std::string> cases[] = {
        {10.0, "10"}, {-30000.0, "-30000"}, {0.8, "0.8"}, {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "0"}, {1e20, "100000000000000000000"}, {1e21, "1e+21"}, {0.000001, "0.000001"},
        {1e-7, "1e-07"}, {8.64e15, "8640000000000000"}, {1734180000123.0, "1734180000123"},
        {std::nan(""), "null"}, {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& [x, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(numberText(x), text);
        // NaN and infinity come out as null, which stod can't read, so only finite values get the
        // round-trip check.
        if (std::isfinite(x)) {
            EXPECT_EQ(std::stod(text), x);
        }
    }
}

TEST(JsonWriter, NumbersReadBackExactly) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern: tiny, huge and subnormal numbers as well as everyday ones.
        double x = std::bit_cast<double>(random());
        if (!std::isfinite(x)) continue;
        std::string text = numberText(x);
        ASSERT_EQ(Json::parse(text).get<double>(), x) << text;
        // Whole values below 1e21 must print without a point. 1e21 itself switches to exponent
        // form, as the first test shows.
        if (x == std::floor(x) && std::fabs(x) < 1e21) {
            EXPECT_EQ(text.find('.'), std::string::npos) << text;
        }
    }
}

TEST(JsonWriter, StringsAreEscapedAndBrokenUtf8Replaced) {
    std::string out;
    appendString(out, std::string("a\"b\\c\n\t\x01\x7F\xC3\xA9\xFF", 12));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\t\\u0001\x7F\xC3\xA9\xEF\xBF\xBD\"");
}

TEST(JsonWriter, IndentedAndCompactLayout) {
    Json v = Json::parse(R"({"a":[1,{"b":[]},{}],"c":"x","d":{"e":null,"f":true}})");
    EXPECT_EQ(jsonText(v), R"({"a":[1,{"b":[]},{}],"c":"x","d":{"e":null,"f":true}})");
    // With indent 1 each level adds one space and members take ": ". Empty arrays and objects stay
    // as [] and {} on their own line.
    EXPECT_EQ(jsonText(v, 1),
              "{\n"
              " \"a\": [\n"
              "  1,\n"
              "  {\n"
              "   \"b\": []\n"
              "  },\n"
              "  {}\n"
              " ],\n"
              " \"c\": \"x\",\n"
              " \"d\": {\n"
              "  \"e\": null,\n"
              "  \"f\": true\n"
              " }\n"
              "}");
}

TEST(JsonWriter, RawValuesKeepTheirNumbers) {
    // The unsigned 64-bit maximum and the signed minimum keep every digit, so integers are not
    // carried through a double. The doubles 2.0 and 1e300 still take the shortest form.
    const char* text = R"([18446744073709551615,-9223372036854775808,1.5,2.0,1e300])";
    EXPECT_EQ(jsonText(Json::parse(text)),
              "[18446744073709551615,-9223372036854775808,1.5,2,1e+300]");
}

}  // namespace
}  // namespace cubrik
