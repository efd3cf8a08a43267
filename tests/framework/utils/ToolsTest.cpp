// Shared utilities: the wall-clock epoch (part of the save format), calendar tests,
// inclusive random bounds, tolerant parsing, formats, codecs and identifiers.
#include "framework/utils/Tools.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/utils/BezierUtil.h"
#include "platform/kestle/Clock.h"
#include "qksdk/Tools/QKTools.h"

namespace {

// Checks the shared helpers for time, randomness, parsing, JSON, named fields, formats,
// compression, identifiers and geometry, often as tables of input and expected output. The clock
// tests fix the time and UTC offset before asking, and the fixture returns the clock to system
// time afterwards because that setting is global. The tests of random picks set the seed first and
// check ranges or shares rather than exact draws.
class ToolsClockTest : public ::testing::Test {
protected:
    void TearDown() override { kestle::Clock::useSystem(); }
};

struct EpochCase {
    int64_t unixSeconds;
    int64_t utcOffset;
    // Seconds since 0001-01-01 00:00:00 in local time, so the UTC offset is already added in.
    int64_t expectedSecond;
    Tools::DateTime localDate;
};

TEST_F(ToolsClockTest, WallClockCountsLocalSecondsFromYearOne) {
    // At an offset of 8 h, Unix second 0 is 08:00 local, or 62135596800 + 28800. In the last row
    // one hour of offset carries 2026-12-31 23:59:59 into the next year.
    const EpochCase cases[] = {
        {0, 0, 62135596800LL, {1970, 1, 1, 0, 0, 0}},
        {0, 8 * 3600, 62135596800LL + 28800, {1970, 1, 1, 8, 0, 0}},
        {946684800, 0, 63082281600LL, {2000, 1, 1, 0, 0, 0}},
        {946684799, -5 * 3600, 63082281599LL - 18000, {1999, 12, 31, 18, 59, 59}},
        {951782400, 0, 63087379200LL, {2000, 2, 29, 0, 0, 0}},   // leap day
        {1798761599, 3600, 63934358399LL + 3600, {2027, 1, 1, 0, 59, 59}},
    };
    for (const auto& c : cases) {
        kestle::Clock::setUtcOffset(c.utcOffset);
        kestle::Clock::setFixedUnixSeconds(c.unixSeconds);
        EXPECT_EQ(Tools::nowSecond(), c.expectedSecond) << c.unixSeconds;
        EXPECT_EQ(Tools::nowMillisecond(), c.expectedSecond * 1000) << c.unixSeconds;
        EXPECT_EQ(Tools::toDateTime(Tools::nowSecond()), c.localDate) << c.unixSeconds;
        EXPECT_EQ(Tools::toSecond(c.localDate), c.expectedSecond);
    }
    EXPECT_EQ(Tools::toDateTime(0), (Tools::DateTime{1, 1, 1, 0, 0, 0}));
}

TEST_F(ToolsClockTest, MillisecondsTruncate) {
    kestle::Clock::setUtcOffset(0);
    kestle::Clock::setFixed(kestle::Clock::time_point(std::chrono::milliseconds(1999)));
    EXPECT_EQ(Tools::nowSecond(), 62135596801LL);
    // 1999 ms is one whole second, cut and not rounded to 2, while the millisecond count keeps the
    // 999.
    EXPECT_EQ(Tools::nowMillisecond(), 62135596801999LL);
}

TEST_F(ToolsClockTest, CalendarTests) {
    kestle::Clock::setUtcOffset(0);
    kestle::Clock::setFixedUnixSeconds(1798675200); // 2026-12-31 00:00 UTC
    int64_t lastSecond = Tools::toSecond({2026, 12, 31, 23, 59, 59});
    // One second apart, but midnight lies between: calendar dates are compared, not the distance.
    EXPECT_FALSE(Tools::isOneDay(lastSecond, lastSecond + 1));
    EXPECT_TRUE(Tools::isOneDay(lastSecond, Tools::toSecond({2026, 12, 31, 0, 0, 0})));
    // True for today and for a past date, false for tomorrow; the fixed clock stands at
    // 2026-12-31.
    EXPECT_TRUE(Tools::isArrivedDay(2026, 12, 31));
    EXPECT_TRUE(Tools::isArrivedDay(2025, 12, 31));
    EXPECT_FALSE(Tools::isArrivedDay(2027, 1, 1));
    EXPECT_EQ(Tools::formatFullTime(), "2026-12-31 00:00:00");
}

TEST(ToolsTest, FormatTime) {
    // Below an hour the form is mm:ss, from an hour on h:mm:ss without padding the hours; 3725 is
    // 1 h, 2 min, 5 s. Negative input counts as 0.
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {-5, "00:00"}, {59, "00:59"}, {65, "01:05"},
                                                 {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (auto [sec, text] : cases) EXPECT_EQ(Tools::formatTime(sec), text) << sec;
}

TEST(ToolsTest, RandomBoundsAreInclusive) {
    kestle::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // One argument means 1 up to that number, both ends included; 500 draws are ample to meet
        // the five values.
        int v = Tools::random(5);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Tools::random(3, 3), 3);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(Tools::randomEnable(100));
        // The argument is a percentage: 100 or more is a sure yes and 0 a sure no, in the integer
        // and floating forms.
        EXPECT_TRUE(Tools::randomEnable(250));
        EXPECT_FALSE(Tools::randomEnable(0));
        EXPECT_FALSE(Tools::randomEnable(0.0));
        // Returns an index chosen by weight; index 0 weighs nothing, so 1 is the sole choice.
        EXPECT_EQ(Tools::circleRandom({0, 5}), 1);
    }
    // Weights that sum to zero, or an empty list, give -1, so a caller must check before indexing.
    EXPECT_EQ(Tools::circleRandom({0, 0}), -1);
    EXPECT_EQ(Tools::circleRandom({}), -1);
    int zeros = 0;
    for (int i = 0; i < 4000; ++i) zeros += Tools::circleRandom({3, 1}) == 0;
    // Weights 3 and 1 give index 0 a share of 3/4. Over 4000 draws the standard error is about
    // 0.007, well inside 0.04.
    EXPECT_NEAR(zeros / 4000.0, 0.75, 0.04);
}

TEST(ToolsTest, RandomFromArrAndShuffle) {
    kestle::Random::seed(3);
    std::vector<int> empty;
    // An empty list gives int's zero value, which a caller cannot tell from a real 0 in a list.
    EXPECT_EQ(Tools::randomFromArr(empty, true), 0);
    std::vector<int> list{1, 2, 3};
    // With true the picked element is also taken out of the list.
    int picked = Tools::randomFromArr(list, true);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(std::count(list.begin(), list.end(), picked), 0);
    std::vector<int> data{1, 2, 3, 4, 5, 6, 7, 8};
    Tools::shuffle(data);
    std::vector<int> sorted = data;
    Tools::sort(sorted);
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ToolsTest, TolerantParsing) {
    EXPECT_EQ(Tools::safeParseInt("42", -1), 42);
    EXPECT_EQ(Tools::safeParseInt(" -7 ", -1), -7);
    EXPECT_EQ(Tools::safeParseInt("+7", -1), 7);
    // One past the int maximum falls back to the default instead of wrapping; the long version
    // below takes it.
    EXPECT_EQ(Tools::safeParseInt("2147483648", -1), -1);
    EXPECT_EQ(Tools::safeParseInt("4x", -1), -1);
    EXPECT_EQ(Tools::safeParseInt("", -1), -1);
    EXPECT_EQ(Tools::safeParseLong("2147483648", -1), 2147483648LL);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("1.5", -1), 1.5f);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("abc", -1), -1);
    EXPECT_EQ(Tools::safeParseIT(""), std::vector<int32_t>{});
    EXPECT_EQ(Tools::safeParseIT(";"), (std::vector<int32_t>{0, 0}));
    // Bad or empty parts become 0 and keep their place, so indexes still match the text; an empty
    // string gives no elements at all.
    EXPECT_EQ(Tools::safeParseIT("3;x;;7"), (std::vector<int32_t>{3, 0, 0, 7}));
    EXPECT_EQ(Tools::safeParseFT("0.5;y"), (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(Tools::safeParseST("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    // Other text than the empty string, 0 and the spellings of false counts as true, even no.
    const std::pair<const char*, bool> bools[] = {{"", false}, {"0", false}, {"FALSE", false}, {"False", false},
                                                  {"no", true}, {"1", true}, {"true", true}};
    for (auto [text, v] : bools) EXPECT_EQ(Tools::safeParseBool(text), v) << text;
}

struct JsonRec {
    int a = 0;
    std::string b;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(JsonRec, a, b)
};

TEST(ToolsTest, JsonHelpers) {
    JsonRec def{9, "def"};
    EXPECT_EQ(Tools::safeParseJson<JsonRec>("{\"a\":1,\"b\":\"x\"}", def).a, 1);
    EXPECT_EQ(Tools::safeParseJson<JsonRec>("{broken", def).a, 9);
    EXPECT_EQ(Tools::safeParseJson<JsonRec>("", def).b, "def");
    EXPECT_EQ(Tools::convertToJsonData(JsonRec{2, "y"}).dump(), "{\"a\":2,\"b\":\"y\"}");
}

// A type with a field table for the templates to work on: find maps a name to an Info, whose
// variant holds a typed pointer to the live static field.
struct Fields {
    static inline int i_count = 3;
    static inline std::string n_name = "x";
    struct Info {
        std::string_view name;
        std::variant<int*, std::string*> target;
    };
    static const Info* find(std::string_view name) {
        // Static, so the pointer that find returns stays valid after the call.
        static const Info infos[] = {{"i_count", &i_count}, {"n_name", &n_name}};
        for (const auto& i : infos)
            if (i.name == name) return &i;
        return nullptr;
    }
};

TEST(ToolsTest, FieldsByName) {
    kestle::LogCapture log;
    EXPECT_TRUE(Tools::containField<Fields>("i_count"));
    EXPECT_FALSE(Tools::containField<Fields>(""));
    EXPECT_FALSE(Tools::containField<Fields>("missing"));
    EXPECT_EQ((Tools::getFieldValue<Fields, int>("i_count")), 3);
    EXPECT_EQ((Tools::getFieldValue<Fields, int>("missing")), std::nullopt);
    // Asking for the wrong type gives the same empty result as a missing name.
    EXPECT_EQ((Tools::getFieldValue<Fields, int>("n_name")), std::nullopt);
    EXPECT_TRUE(log.contains("getFieldValue error:", kestle::LogLevel::Error));
}

TEST(ToolsTest, FormatNumber) {
    // Digits beyond the first decimal are cut, not rounded: 99999 is 99.9K. Millions stay in
    // thousands, so 1230000 is 1230.0K.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.0K"}, {100000, "100.0K"}, {123456, "123.4K"}, {99999, "99.9K"}, {1230000, "1230.0K"}};
    for (auto [n, text] : cases) EXPECT_EQ(Tools::formatNumber(n, 0), text) << n;
}

TEST(ToolsTest, GzipAndBase64MatchTheSdkTools) {
    std::string text = "存档 record ✓";
    auto zipped = Tools::zipString(text);
    ASSERT_GE(zipped.size(), 2u);
    EXPECT_EQ(zipped[0], 0x1f); // a gzip stream
    EXPECT_EQ(zipped[1], 0x8b);
    EXPECT_EQ(Tools::unzipString(zipped), text);
    Tools::Bytes data(text.begin(), text.end());
    std::string b64 = Tools::zipBytesToBase64(data);
    EXPECT_EQ(Tools::unzipBase64ToBytes(b64), data);
    // The SDK reads what the game writes.
    EXPECT_EQ(QKSDK::Tools::QKTools::GzipDecompress(std::string_view(b64)), text);
    // Three bytes without a gzip header must throw instead of giving an empty result.
    EXPECT_ANY_THROW(Tools::unzipBytes(Tools::Bytes{1, 2, 3}));
}

TEST(ToolsTest, UuidsAreRandomVersion4AndCompress) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string u = Tools::generateUUID();
        ASSERT_EQ(u.size(), 36u);
        EXPECT_EQ(u[8], '-');
        EXPECT_EQ(u[13], '-');
        // The version digit is at index 14 and the variant at index 19, whose top bits 10 leave 8,
        // 9, a or b.
        EXPECT_EQ(u[14], '4');
        EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 200u); // no repeats within one clock tick
    std::string u = "0123abcd-ef01-4567-89ab-cdef01234567";
    std::string c = Tools::compressUuid(u);
    // Two hex digits stay as they are and the other 30 are packed three into two characters: 2 +
    // 20 = 22.
    EXPECT_EQ(c.size(), 22u);
    EXPECT_EQ(c.substr(0, 2), "01");
    // digits 2,3,a -> (2*4|3/4)=8 'I', ((3&3)*16|10)=58 '6'
    EXPECT_EQ(c.substr(2, 2), "I6");
    EXPECT_THROW(Tools::compressUuid("0123ABCD-ef01-4567-89ab-cdef01234567"), std::invalid_argument);
}

TEST(ToolsTest, GeometryAndBezier) {
    glm::vec3 r = Tools::vector3Rotate({1, 0, 0}, {0, 1, 0}, 90);
    EXPECT_NEAR(r.z, -1, 1e-5);
    // The height is dropped, which leaves a vector without length, and the result is zero rather
    // than NaN.
    EXPECT_EQ(Tools::rotateY(1, {0, 5, 0}), glm::vec3(0));
    // Without y, (3, 4) has length 5, so the unit direction is (0.6, 0.8).
    glm::vec3 ry = Tools::rotateY(0, {3, 9, 4});
    EXPECT_NEAR(ry.x, 0.6, 1e-5);
    EXPECT_NEAR(ry.z, 0.8, 1e-5);
    EXPECT_EQ(ry.y, 0);
    // Degrees count from +x towards +y: 90 on radius 2 around (1, 1) is (1, 3).
    glm::vec2 p = Tools::getCircleBorderPosPoint({1, 1}, 2, 90);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    glm::vec3 a{0, 0, 0}, b{1, 2, 0}, c{2, 0, 0};
    // Points lie at t = i/count for i from 1, so the start is left out: a count of 2 gives t 0.5
    // and 1, a count of 1 just the end point c.
    EXPECT_EQ(BezierUtil::GetBezier2Path(1, a, b, c), (std::vector<glm::vec3>{c}));
    auto two = BezierUtil::GetBezier2Path(2, a, b, c);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], BezierUtil::Bezier2(a, b, c, 0.5f));
    // At t 0.5 the weights are 1/4, 1/2 and 1/4, so x is 0.5 + 0.5 and y is 1.
    EXPECT_EQ(two[0], glm::vec3(1, 1, 0));
    EXPECT_TRUE(BezierUtil::GetBezier2Path(0, a, b, c).empty());
}

} // namespace
