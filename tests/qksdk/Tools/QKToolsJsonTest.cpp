/*
 * Checks how QKTools reads JSON: typed getters with fallbacks, member lookup, URL collection and
 * recording limits. Most getter checks share the constant document kDoc and differ in the key they
 * ask for. A member of the wrong kind gives the caller's default instead of an exception; the
 * member lookup that takes a default is stricter and throws for a document that is neither null
 * nor an object. The documents are ordered_json because URL collection depends on member order.
 */
#include "qksdk/Tools/QKTools.h"

#include <gtest/gtest.h>

using namespace QKSDK::Tools;
using nlohmann::ordered_json;

namespace {

// One document with a member of every value kind the reader knows.
const ordered_json kDoc = ordered_json::parse(R"({
  "int": 7, "neg": -7, "big": 5000000000, "bigNeg": -5000000000,
  "dbl": 2.9, "dblNeg": -2.9, "three": 3.0, "huge": 1e30,
  "text": "  hi there \t", "num42": " 42 ", "numNeg": "-9", "bad": "4x", "plus": "+5",
  "longText": "9000000000", "t": true, "f": false, "nul": null, "obj": {"a": 1}, "arr": [1]
})");

// Expected results for one key of kDoc. The default passed is -1, so -1 in a column means that the
// getter fell back.
struct Row {
    const char* key;
    int32_t asInt;       // getIntValue(.., -1)
    int64_t asLong;      // getLongValue(.., -1)
    double asDouble;     // getDoubleValue(.., -1)
    int32_t asParseInt;  // getParseIntValue(.., -1)
    int64_t asParseLong; // getParseLongValue(.., -1)
};

TEST(QKToolsJsonTest, NumericGettersByValueKind) {
    // Two families: the plain getters take numbers and ignore text, the parse getters take whole
    // numbers and text but refuse doubles, even 3.0. A value out of range falls back and is not
    // cut: 5000000000 exceeds 2147483647, so the int columns give -1. The double getter reads 7 as
    // 7.0 but falls back for the 64-bit members.
    const Row rows[] = {
        {"int", 7, 7, 7.0, 7, 7},
        {"neg", -7, -7, -7.0, -7, -7},
        {"big", -1, 5000000000LL, -1, -1, 5000000000LL},       // 64-bit member
        {"bigNeg", -1, -5000000000LL, -1, -1, -5000000000LL},
        {"dbl", 2, 2, 2.9, -1, -1},                            // truncated toward zero
        {"dblNeg", -2, -2, -2.9, -1, -1},
        {"three", 3, 3, 3.0, -1, -1},                          // 3.0 is a double
        {"huge", -1, -1, 1e30, -1, -1},                        // no integer value
        {"text", -1, -1, -1, -1, -1},
        {"num42", -1, -1, -1, 42, 42},                         // text parsed with blanks around
        {"numNeg", -1, -1, -1, -9, -9},
        {"plus", -1, -1, -1, 5, 5},
        {"bad", -1, -1, -1, -1, -1},
        {"longText", -1, -1, -1, -1, 9000000000LL},            // parses, but not into 32 bits
        {"t", -1, -1, -1, -1, -1},
        {"nul", -1, -1, -1, -1, -1},
        {"obj", -1, -1, -1, -1, -1},
        {"missing", -1, -1, -1, -1, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(QKTools::getIntValue(kDoc, r.key, -1), r.asInt);
        EXPECT_EQ(QKTools::getLongValue(kDoc, r.key, -1), r.asLong);
        EXPECT_DOUBLE_EQ(QKTools::getDoubleValue(kDoc, r.key, -1), r.asDouble);
        EXPECT_EQ(QKTools::getParseIntValue(kDoc, r.key, -1), r.asParseInt);
        EXPECT_EQ(QKTools::getParseLongValue(kDoc, r.key, -1), r.asParseLong);
    }
}

TEST(QKToolsJsonTest, TextBoolAndMemberGetters) {
    // Blanks and the tab at the ends are trimmed, the blank inside stays.
    EXPECT_EQ(QKTools::getStringValue(kDoc, "text"), "hi there");
    EXPECT_EQ(QKTools::getStringValue(kDoc, "int"), std::nullopt); // a number is not text
    EXPECT_EQ(QKTools::getStringValue(kDoc, "int", "d"), "d");
    EXPECT_EQ(QKTools::getStringValue(ordered_json(), "text", "d"), "d"); // absent value
    // A document that is not an object is treated like one without the member.
    EXPECT_EQ(QKTools::getStringValue(ordered_json::array(), "text"), std::nullopt);

    EXPECT_TRUE(QKTools::getBoolValue(kDoc, "t", false));
    EXPECT_FALSE(QKTools::getBoolValue(kDoc, "f", true));
    EXPECT_TRUE(QKTools::getBoolValue(kDoc, "int", true)); // 7 is not a boolean

    // The form without a default returns a pointer, null when there is no such member or the
    // document is no object; hence ASSERT before it is followed.
    ASSERT_NE(QKTools::GetJsonData(kDoc, "obj"), nullptr);
    EXPECT_EQ((*QKTools::GetJsonData(kDoc, "obj"))["a"], 1);
    EXPECT_EQ(QKTools::GetJsonData(kDoc, "missing"), nullptr);
    EXPECT_EQ(QKTools::GetJsonData(ordered_json(5), "a"), nullptr);
    EXPECT_EQ(QKTools::GetJsonData(ordered_json(), "a", ordered_json("d")), "d");
    // The default is no type filter here: the member 7 is returned although the default is text.
    EXPECT_EQ(QKTools::GetJsonData(kDoc, "int", ordered_json("d")), 7);
    // An array is a misuse of this form and throws, while the null document two checks above just
    // gives the default.
    EXPECT_THROW(QKTools::GetJsonData(ordered_json::array(), "a", ordered_json("d")), std::invalid_argument);

    // Works on the unordered document type too.
    EXPECT_EQ(QKTools::getIntValue(nlohmann::json::parse(R"({"a": 2.5})"), "a", 0), 2);

    std::map<std::string, std::string> dic{{"k", "v"}};
    EXPECT_EQ(QKTools::getStringValueForDic(dic, "k", "d"), "v");
    EXPECT_EQ(QKTools::getStringValueForDic(dic, "x", "d"), "d");
}

TEST(QKToolsJsonTest, ConfigUrlsAreDistinctInDocumentOrder) {
    auto doc = ordered_json::parse(R"({
      "z": "https://b.example/1", "a": ["http://a.example", {"deep": "https://b.example/1"}],
      "m": "Http://not", "n": 5, "o": {"p": "httpx"}
    })");
    std::vector<std::string> want = {"https://b.example/1", "http://a.example", "httpx"};
    EXPECT_EQ(QKTools::GetConfigUrl(doc), want);
    EXPECT_TRUE(QKTools::GetConfigUrl(ordered_json()).empty());
}

TEST(QKToolsJsonTest, RecordVideoTimeLimitBoundsConform) {
    // A type with its own entry uses that entry alone, others use "*". "long" sets no min and does
    // not borrow the 3 from "*", so 0 seconds conform.
    auto limits = ordered_json::parse(R"({"*": {"min": 3, "max": 60}, "long": {"max": 300}})");
    struct Case { const char* type; int64_t duration; bool conform; const char* msg; };
    // Both bounds are inclusive: 3 and 60 conform, 2 and 61 do not, and the message names the
    // bound that was broken.
    const Case cases[] = {
        {"any", 3, true, ""},
        {"any", 60, true, ""},
        {"any", 61, false, "录屏时间大于60秒"},
        {"any", 2, false, "录屏时间少于3秒"},
        {"long", 0, true, ""}, // its own rule: min defaults to 0
        {"long", 301, false, "录屏时间大于300秒"},
    };
    for (const auto& c : cases) {
        auto r = QKTools::RecordVideoTimeLimit(limits, c.type, c.duration);
        EXPECT_EQ(r["isConform"], c.conform) << c.type << " " << c.duration;
        EXPECT_EQ(r["msg"], c.msg) << c.type << " " << c.duration;
    }
    // With no limits at all the upper bound is 10000, so 10001 is the first duration refused.
    EXPECT_EQ(QKTools::RecordVideoTimeLimit(ordered_json(), "x", 10001)["msg"], "录屏时间大于10000秒");
}

} // namespace
