/*
 * Evaluates a condition text such as a+b*2>7 to true or false. compile() strips blanks and turns
 * the text into prefix order, operator before operands; calcExpResults() then walks those tokens
 * from last to first with a stack of doubles, asking the callback for the value of each token that
 * is neither a number nor a symbol. The symbol table serves both steps: its order decides the
 * grouping and its handlers do the arithmetic. Failures in either step end as a logged line and
 * false.
 */
#include "qksdk/Tools/QKEvalExp.h"

#include "qksdk/Tools/QKLog.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace QKSDK::Tools {

// A higher order binds tighter, and a handler gets the left operand as a[0]. && and || share one
// order, so they group from left to right: 1||0&&0 is (1||0)&&0 and gives 0. Both take an operand
// as true only above 0, so a negative value counts as false.
const std::map<std::string, QKEvalExp::QKExpSymBolItem, std::less<>>& QKEvalExp::SYMBOL() {
    using V = const std::vector<double>&;
    static const std::map<std::string, QKExpSymBolItem, std::less<>> table = {
        {"true", {4, 0, [](V) { return 1.0; }}},
        {"false", {4, 0, [](V) { return 0.0; }}},
        {"*", {3, 2, [](V a) { return a[0] * a[1]; }}},
        {"/", {3, 2, [](V a) { return a[0] / a[1]; }}},
        {"+", {2, 2, [](V a) { return a[0] + a[1]; }}},
        {"-", {2, 2, [](V a) { return a[0] - a[1]; }}},
        {">=", {1, 2, [](V a) { return a[0] >= a[1] ? 1.0 : 0.0; }}},
        {">", {1, 2, [](V a) { return a[0] > a[1] ? 1.0 : 0.0; }}},
        {"<=", {1, 2, [](V a) { return a[0] <= a[1] ? 1.0 : 0.0; }}},
        {"<", {1, 2, [](V a) { return a[0] < a[1] ? 1.0 : 0.0; }}},
        {"==", {0, 2, [](V a) { return a[0] == a[1] ? 1.0 : 0.0; }}},
        {"!=", {0, 2, [](V a) { return a[0] == a[1] ? 0.0 : 1.0; }}},
        {"&&", {-1, 2, [](V a) { return a[0] > 0 && a[1] > 0 ? 1.0 : 0.0; }}},
        {"||", {-1, 2, [](V a) { return a[0] > 0 || a[1] > 0 ? 1.0 : 0.0; }}},
    };
    return table;
}

std::vector<std::string> QKEvalExp::trimCalcExp(std::string_view exp) { return convert(exp, 0); }

// Scans from the right, so operands reach output in reverse and operators wait in ops until a
// looser one appears. For a+b*2>7, output takes 7, 2, b; then + pushes out the tighter *, a
// follows, and the waiting + and > come last. Reversed, that is > + a * b 2 7. The depth limit
// bounds the recursion, which goes one level down for each nested parenthesis.
std::vector<std::string> QKEvalExp::convert(std::string_view exp, int depth) {
    if (depth > MAX_DEPTH) throw std::runtime_error("parentheses nested deeper than " + std::to_string(MAX_DEPTH));
    const auto& symbols = SYMBOL();

    std::string chars;
    chars.reserve(exp.size());
    for (char c : exp)
        if (c != '\n' && c != ' ' && c != '\t' && c != '\r') chars += c;

    // The scan runs from the last character to the first, so the pending operand and
    // the parenthesis text are collected reversed and turned round when used.
    std::vector<std::string> output; // built in reverse
    std::vector<std::string> ops;
    std::string operandRev;
    std::string parenRev;
    int parenDepth = 0;
    auto flushOperand = [&] {
        if (!operandRev.empty()) {
            output.emplace_back(operandRev.rbegin(), operandRev.rend());
            operandRev.clear();
        }
    };

    while (!chars.empty()) {
        char c = chars.back();
        chars.pop_back();
        if (c == ')') {
            ++parenDepth;
            parenRev += c;
        } else if (c == '(') {
            --parenDepth;
            parenRev += c;
            if (parenDepth == 0) {
                std::string group(parenRev.rbegin(), parenRev.rend());
                auto sub = convert(std::string_view(group).substr(1, group.size() - 2), depth + 1);
                // The group comes back in prefix order, so it is added backwards to match output,
                // which is turned round once at the end.
                output.insert(output.end(), sub.rbegin(), sub.rend());
                parenRev.clear();
            }
        } else if (parenDepth != 0) {
            parenRev += c;
        } else {
            bool matched = false;
            // The order of the lengths does not matter for the operators in the table: no
            // two-character one ends in a character that is itself an operator, so >= cannot be
            // taken for a shorter one.
            for (int len : SYMBOLKeys) {
                size_t extra = static_cast<size_t>(len - 1);
                if (chars.size() < extra) continue;
                // Only these characters start an operator the scan can match ("true" and
                // "false" are longer than two): skip the table for everything else.
                char head = extra ? chars[chars.size() - extra] : c;
                if (std::string_view("*/+-<>=!&|").find(head) == std::string_view::npos) continue;
                std::string cand = chars.substr(chars.size() - extra) + c;
                auto it = symbols.find(cand);
                if (it == symbols.end()) continue;
                chars.resize(chars.size() - extra);
                flushOperand();
                // Strictly greater, so operators of equal order stay in ops and group from the
                // left: 8-3-2 becomes - - 8 3 2, which is 3. Popping equal ones too would give
                // 8-(3-2), which is 7.
                while (!ops.empty() && symbols.find(ops.back())->second.order > it->second.order) {
                    output.push_back(ops.back());
                    ops.pop_back();
                }
                ops.push_back(cand);
                matched = true;
                break;
            }
            if (!matched) operandRev += c;
        }
    }
    flushOperand();
    std::erase_if(output, [](const std::string& t) { return t.empty(); });
    output.insert(output.end(), ops.rbegin(), ops.rend());
    std::reverse(output.begin(), output.end());
    return output;
}

namespace {

// A numeric token: digits with optional "," group separators, an optional fraction and
// an optional exponent, "." as the decimal point.
bool parseNumber(const std::string& t, double& out) {
    std::string digits;
    size_t i = 0;
    bool mantissaDigit = false;
    // A comma is skipped only after a digit, so 1,234.5 is collected as 1234.5 while ,5 is not a
    // number.
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || (t[i] == ',' && mantissaDigit))) {
        if (t[i] != ',') {
            digits += t[i];
            mantissaDigit = true;
        }
        ++i;
    }
    if (i < t.size() && t[i] == '.') {
        digits += '.';
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            digits += t[i++];
            mantissaDigit = true;
        }
    }
    if (!mantissaDigit) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        digits += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) digits += t[i++];
        bool expDigit = false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            digits += t[i++];
            expDigit = true;
        }
        if (!expDigit) return false;
    }
    // The whole token must be used up: 12ab is no number and goes on to the symbol table and the
    // callback as a name.
    if (i != t.size()) return false;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec == std::errc::result_out_of_range) {
        out = std::strtod(digits.c_str(), nullptr); // overflow reads as infinity
        return true;
    }
    return ec == std::errc() && p == digits.data() + digits.size();
}

std::string numberText(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

template <class Seq, class F>
std::string join(const Seq& seq, F&& fmt) {
    std::string out;
    bool first = true;
    for (const auto& v : seq) {
        if (!first) out += ',';
        out += fmt(v);
        first = false;
    }
    return out;
}

} // namespace

// Keeps a parse failure as text instead of throwing, so the result can be stored and evaluated
// repeatedly; each evaluation then logs the error and gives false.
QKEvalExp::Compiled QKEvalExp::compile(std::string_view exp) {
    Compiled c;
    c.empty = exp.empty();
    try {
        c.tokens = trimCalcExp(exp);
    } catch (const std::exception& e) {
        c.error = e.what();
    } catch (...) {
        c.error = "unknown failure";
    }
    return c;
}

bool QKEvalExp::calcExpResults(std::string_view exp, const EcpCallback& callback) {
    return calcExpResults(compile(exp), callback);
}

bool QKEvalExp::calcExpResults(const Compiled& exp, const EcpCallback& callback) {
    try {
        if (!exp.error.empty()) throw std::runtime_error(exp.error);
        const auto& tokens = exp.tokens;
        // The lines are only built while the SDK log is on: conditions are evaluated often.
        const bool logOn = QKLog::isDebug();
        if (logOn) QKLog::logInfo(TAG, "calcExpResults expArray:" + join(tokens, [](const std::string& s) { return s; }));
        // Only a text without any characters counts as true here; one made of blanks also has no
        // tokens, but it goes on to the empty-stack error below and gives false.
        if (exp.empty) return true;
        const auto& symbols = SYMBOL();
        std::vector<double> stack; // back() is the top
        std::vector<double> args;
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
            const std::string& tok = *it;
            double number = 0;
            if (parseNumber(tok, number)) {
                stack.push_back(number);
            } else if (auto sym = symbols.find(tok); sym != symbols.end()) {
                const auto& item = sym->second;
                // A sign is scanned as an operator, so -3 alone arrives as - with one operand and
                // ends here.
                if (stack.size() < static_cast<size_t>(item.argCount))
                    throw std::runtime_error("operator " + tok + " lacks operands");
                args.clear();
                for (int k = 0; k < item.argCount; ++k) {
                    args.push_back(stack.back()); // the top is the first operand
                    stack.pop_back();
                }
                stack.push_back(item.handler(args));
            } else if (callback) {
                // Names are asked for from the last to the first, and again for each repeat; &&
                // and || do not stop early. An exception from the callback makes the result false.
                double v = callback(tok);
                stack.push_back(v);
                if (logOn) QKLog::logInfo(TAG, "key:" + tok + " value:" + numberText(v));
            } else {
                stack.push_back(0);
            }
        }
        if (logOn) QKLog::logInfo(TAG, "calcExpResults：" + join(std::vector<double>(stack.rbegin(), stack.rend()), numberText));
        if (stack.empty()) throw std::runtime_error("Stack empty.");
        // A well-formed expression leaves one value, so front() and the top are the same. Zero,
        // negative values and NaN all give false.
        return stack.front() > 0;
    } catch (const std::exception& e) {
        QKLog::logInfo(TAG, std::string("calcExpResults exp规则错误：") + e.what());
        return false;
    } catch (...) {
        QKLog::logInfo(TAG, "calcExpResults exp规则错误：unknown failure");
        return false;
    }
}

} // namespace QKSDK::Tools
