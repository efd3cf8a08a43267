/*
 * Checks a small evaluator of conditions that gives true or false. trimCalcExp turns the text into
 * tokens in prefix order, and calcExpResults works through these from the right, asking a callback
 * for the value of each name. Malformed rules, too deep nesting and a throwing callback all end as
 * false, while trimCalcExp itself throws when the nesting is too deep.
 */
#include "qksdk/Tools/QKEvalExp.h"
#include "qksdk/Tools/QKLog.h"

#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

using namespace QKSDK::Tools;

namespace {

// Stands in for the caller's variables. "a=1" is a name here because a single = is no operator,
// and an unknown name gives 0, which counts as false.
double vars(const std::string& name) {
    if (name == "a") return 3;
    if (name == "b") return 5;
    if (name == "a=1") return 1;
    return 0;
}

TEST(QKEvalExpTest, ConditionTable) {
    struct Case { const char* exp; bool withVars; bool want; };
    const Case cases[] = {
        // empty, blanks, white space joining operands
        {"", false, true},
        {"   ", false, false},
        {"1 2", false, true},
        {"\t1\r\n", false, true},
        // precedence and grouping
        {"1+2*3==7", false, true},
        {"(1+2)*3==9", false, true},
        {"10-4-3==3", false, true},
        {"8/2/2==2", false, true},
        {"2*(3+4)>=14", false, true},
        {"2*(3+4)>=15", false, false},
        {"((1+1)*(2+(3-1)))==8", false, true},
        {"0&&0||1", false, true},
        {"1||0&&0", false, false}, // && and || share one order: (1||0)&&0
        {"true&&false", false, false},
        {"true||false", false, true},
        {"1!=1", false, false},
        {"2<=2&&3<4&&4>3&&5>=5", false, true},
        {"1/0>1000", false, true},
        {"1,000==1000", false, true},
        {"1.5e3==1500", false, true},
        // no unary operators; malformed input
        {"0-1", false, false},
        {"-1", false, false},
        {"*3", false, false},
        {"1++2", false, false},
        {"!1", false, false},
        {"3(4)", false, true},
        {"3(0)", false, false},
        {"(1", false, true},
        {"1)", false, false},
        {"abc", false, false},
        // variables
        {"a>=3", true, true},
        {"a>=3", false, false},
        {"a<b&&b==5", true, true},
        {"a=1", true, true},
        {"c", true, false},
    };
    for (const auto& c : cases) {
        // The callback type is written out because both arms of ?: need a common type. The null
        // one tests rules evaluated without variables.
        QKEvalExp::EcpCallback cb = c.withVars ? QKEvalExp::EcpCallback(vars) : nullptr;
        EXPECT_EQ(QKEvalExp::calcExpResults(c.exp, cb), c.want) << '"' << c.exp << '"';
    }
}

TEST(QKEvalExpTest, PrefixConversion) {
    // Each operator stands before its two operands, so the brackets are no longer needed: && takes
    // (2*(3+4)>=a) and (b!=0).
    EXPECT_EQ(QKEvalExp::trimCalcExp("2*(3+4)>=a&&b!=0"),
              (std::vector<std::string>{"&&", ">=", "*", "2", "+", "3", "4", "a", "!=", "b", "0"}));
    // Operators of equal rank group from the left: (10-4)-3 is 3, where 10-(4-3) would be 9.
    EXPECT_EQ(QKEvalExp::trimCalcExp("10-4-3"), (std::vector<std::string>{"-", "-", "10", "4", "3"}));
    EXPECT_TRUE(QKEvalExp::trimCalcExp(" \n").empty());
}

TEST(QKEvalExpTest, EveryVariableIsResolvedRightToLeftWithoutShortCircuit) {
    std::vector<std::string> asked;
    auto cb = [&](const std::string& n) {
        asked.push_back(n);
        return 0.0;
    };
    EXPECT_FALSE(QKEvalExp::calcExpResults("x&&y||z", cb));
    // Even with z at 0 all three names are asked, last one first. A callback with side effects
    // must not count on an earlier operand to stop it.
    EXPECT_EQ(asked, (std::vector<std::string>{"z", "y", "x"}));
    EXPECT_FALSE(QKEvalExp::calcExpResults("a>1", [](const std::string&) -> double { throw std::runtime_error("x"); }));
}

TEST(QKEvalExpTest, DeepNestingIsFalseInsteadOfOverflowing) {
    // nested(2) is "((1))".
    auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    // The limit itself is still allowed; one bracket more is refused.
    EXPECT_TRUE(QKEvalExp::calcExpResults(nested(QKEvalExp::MAX_DEPTH)));
    EXPECT_FALSE(QKEvalExp::calcExpResults(nested(QKEvalExp::MAX_DEPTH + 1)));
    EXPECT_THROW(QKEvalExp::trimCalcExp(nested(QKEvalExp::MAX_DEPTH + 1)), std::runtime_error);
    // Far beyond what the stack would survive with unbounded recursion.
    EXPECT_FALSE(QKEvalExp::calcExpResults(nested(200000)));
}

TEST(QKEvalExpTest, LogsTokensVariablesAndMalformedRules) {
    // Log settings are global, so they are reset before the test and again at its end.
    kestle::Log::reset();
    kestle::Log::setConsole(false);
    QKLog::reset();
    QKLog::setDebug(true);
    {
        // The block ends the capture before the logs are reset.
        kestle::LogCapture cap;
        EXPECT_TRUE(QKEvalExp::calcExpResults("a>=3", vars));
        EXPECT_TRUE(cap.contains("QKSDK/Tools/QKEvalExp: calcExpResults expArray:>=,a,3"));
        EXPECT_TRUE(cap.contains("key:a value:3"));
        EXPECT_TRUE(cap.contains("calcExpResults：1"));
        EXPECT_FALSE(QKEvalExp::calcExpResults("-1"));
        EXPECT_TRUE(cap.contains("calcExpResults exp规则错误："));
    }
    QKLog::reset();
    kestle::Log::reset();
}

} // namespace
