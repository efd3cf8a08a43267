// Reading outside JSON: the depth limit, the parse that never throws, checked numbers.
#include "platform/kestle/JsonRead.h"

#include <gtest/gtest.h>

namespace {
// Builds the opening brackets first and then as many closing ones: nested(2) is "[[]]", which is
// two levels deep.
std::string nested(int levels, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(levels), open) + std::string(static_cast<size_t>(levels), close);
}
} // namespace

// The default limit is inclusive: 256 levels pass and 257 do not.
TEST(JsonRead, DepthLimitCountsBracketsOutsideStringsOnly) {
    EXPECT_FALSE(kestle::jsonNestsDeeperThan(nested(256)));
    EXPECT_TRUE(kestle::jsonNestsDeeperThan(nested(257)));
    EXPECT_TRUE(kestle::jsonNestsDeeperThan(std::string(8000, '{'))); // unclosed counts too
    // Brackets inside strings, escaped quotes included, are text.
    std::string inString = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    // The real depth is 1. If the escaped quote were taken for the end of the string, the 1000
    // braces after it would count and break the limit of 2.
    EXPECT_FALSE(kestle::jsonNestsDeeperThan(inString, 2));
    // Two objects and an array make three levels, so a limit of 2 is exceeded and a limit of 3 is
    // just met.
    EXPECT_TRUE(kestle::jsonNestsDeeperThan(R"({"a":{"b":[1]}})", 2));
    EXPECT_FALSE(kestle::jsonNestsDeeperThan(R"({"a":{"b":[1]}})", 3));
}

TEST(JsonRead, ParseRefusesWhatWouldThrowOrNestTooDeep) {
    // The rows cover a number too large for a double, a cut-off document, too much nesting, and a
    // byte that is not valid UTF-8.
    struct Case {
        std::string text;
        const char* errorPart;
    } cases[] = {
        {R"({"x":1e400})", "number overflow"},
        {R"({"x":)", "parse error"},
        {nested(8000), "nested deeper than 256 levels"},
        {"\"\xff\"", "invalid"},
    };
    for (const auto& c : cases) {
        // A known value is put in first, so that a failed parse which cleared or half filled the
        // output would be noticed.
        kestle::Json out = "untouched";
        std::string err;
        EXPECT_FALSE(kestle::parseJson(c.text, out, &err)) << c.text.substr(0, 40);
        EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
        EXPECT_EQ(out, "untouched");
    }
    // The same function also fills the library's standard type, not just kestle::Json.
    nlohmann::json plain;
    ASSERT_TRUE(kestle::parseJson(nested(256), plain));
    EXPECT_TRUE(plain.is_array());
    EXPECT_FALSE(kestle::parseJsonOpt(nested(300)).has_value());
    // The member b stays ahead of a. The library's standard object type would sort them.
    EXPECT_EQ(kestle::parseJsonOpt(R"({"b":1,"a":2})")->dump(), R"({"b":1,"a":2})"); // order kept
}

// The stored JSON type decides first and the range second. That is why 3.0 is refused although it
// is whole, and 2147483648 because it is one past the largest 32-bit int.
TEST(JsonRead, IntegersComeOnlyFromJsonIntegersInRange) {
    using kestle::Json;
    EXPECT_EQ(kestle::jsonInteger<int>(Json(7)), 7);
    EXPECT_EQ(kestle::jsonInteger<int>(Json(-2147483648LL)), -2147483648);
    EXPECT_EQ(kestle::jsonInteger<int>(Json(2147483648LL)), std::nullopt);
    EXPECT_EQ(kestle::jsonInteger<int>(Json(1e10)), std::nullopt);
    EXPECT_EQ(kestle::jsonInteger<int>(Json(3.0)), std::nullopt);
    EXPECT_EQ(kestle::jsonInteger<int>(Json("3")), std::nullopt);
    EXPECT_EQ(kestle::jsonInteger<std::uint32_t>(Json(-1)), std::nullopt);
    EXPECT_EQ(kestle::jsonInteger<std::uint32_t>(Json(1e30)), std::nullopt);
    EXPECT_EQ(kestle::jsonInteger<std::uint32_t>(Json(4294967295ULL)), 4294967295u);
    // This is 2^64 - 1. A plain cast to a signed 64-bit type would turn it into -1.
    EXPECT_EQ(kestle::jsonInteger<std::int64_t>(Json(18446744073709551615ULL)), std::nullopt);
    // A 61-digit number is read as a float by the library, so no integer field takes it.
    EXPECT_EQ(kestle::jsonInteger<std::int64_t>(Json::parse(std::string(61, '9'))), std::nullopt);
}

TEST(JsonRead, RealsTakeAnyNumberInTheirRange) {
    using kestle::Json;
    EXPECT_EQ(kestle::jsonReal<float>(Json(2)), 2.0f);
    EXPECT_EQ(kestle::jsonReal<float>(Json(0.5)), 0.5f);
    // The largest float is about 3.4e38, so 1e300 fits a double but not a float.
    EXPECT_EQ(kestle::jsonReal<float>(Json(1e300)), std::nullopt);
    EXPECT_EQ(kestle::jsonReal<double>(Json(1e300)), 1e300);
    EXPECT_EQ(kestle::jsonReal<float>(Json(true)), std::nullopt);
    // jsonNumber follows the integer rule or the real rule according to the requested type, so 2.5
    // is refused for int and accepted for float.
    EXPECT_EQ(kestle::jsonNumber<int>(Json(2.5)), std::nullopt);
    EXPECT_EQ(kestle::jsonNumber<float>(Json(2.5)), 2.5f);
}
