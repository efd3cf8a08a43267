// QKEvalExp: decides whether a condition text such as an ad's show rule is true.
//
//   QKEvalExp::calcExpResults("showCount<3&&(day>=2||vip==1)",
//                             [&](const std::string& name) { return counters[name]; });
//
// The infix text (numbers, variables, true/false, * / + - >= > <= < == != && || and
// parentheses; no unary operators) is turned into prefix tokens and evaluated on a
// stack of doubles. A value is true when it is greater than 0. An empty condition is
// true; a malformed one is false, never an exception.
//
// Conditions come from remote ad configuration, so parenthesis nesting is capped
// (MAX_DEPTH): a deeper text is treated as malformed instead of recursing without bound.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace QKSDK::Tools {

class QKEvalExp {
public:
    static inline const std::string TAG = "Tools/QKEvalExp";
    static constexpr int MAX_DEPTH = 32;

    struct QKExpSymBolItem {
        using SymBolCallback = std::function<double(const std::vector<double>&)>;
        int order;
        int argCount;
        SymBolCallback handler;
    };
    using EcpCallback = std::function<double(const std::string&)>;

    // The operator table, by operator text.
    static const std::map<std::string, QKExpSymBolItem, std::less<>>& SYMBOL();
    // Operator lengths tried by the converter, longest first.
    static constexpr int SYMBOLKeys[] = {2, 1};

    static bool calcExpResults(std::string_view exp, const EcpCallback& callback = nullptr);

    // A condition parsed once for repeated evaluation (the ad system keeps one per show
    // rule): evaluating it gives what calcExpResults gives for its text, log lines included.
    struct Compiled {
        bool empty = true;
        std::vector<std::string> tokens;
        std::string error; // non-empty when the text could not be parsed
    };
    static Compiled compile(std::string_view exp);
    static bool calcExpResults(const Compiled& exp, const EcpCallback& callback = nullptr);
    // Infix text to prefix tokens. Throws std::runtime_error when parentheses nest
    // deeper than MAX_DEPTH.
    static std::vector<std::string> trimCalcExp(std::string_view exp);

private:
    static std::vector<std::string> convert(std::string_view exp, int depth);
};

} // namespace QKSDK::Tools
