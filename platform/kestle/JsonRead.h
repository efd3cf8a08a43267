// Reading JSON that comes from outside the program (files, replies, commands, remote
// configuration): one parse that never throws and refuses documents nested deeper than
// kJsonMaxDepth, and checked conversions from JSON numbers to C++ numbers.
//
//   kestle::Json doc;
//   std::string err;
//   if (!kestle::parseJson(text, doc, &err)) { Log::error("bad reply: " + err); return; }
//   if (auto w = kestle::jsonInteger<int>(doc["width"])) setWidth(*w);   // JSON integer in int range
//   if (auto a = kestle::jsonReal<float>(doc["alpha"])) setAlpha(*a);    // any number in float range
//
// Why the depth limit: the JSON library copies, compares and writes values recursively,
// so a document nested some thousands of levels deep overflows the stack long after it
// was read. The text is scanned once (linear, brackets inside strings skipped) before it
// is parsed. Why the number checks: converting a number outside the target's range
// (1e10 to int, 1e300 to float) is undefined behaviour.
#pragma once
#include "platform/kestle/Json.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kestle {

inline constexpr int kJsonMaxDepth = 256;

// True when arrays and objects in `text` nest deeper than `maxDepth`. Works on any text:
// it only counts brackets outside strings.
bool jsonNestsDeeperThan(std::string_view text, int maxDepth = kJsonMaxDepth);

// Parses `text` into `out`. False, with `error` set (when given), for text that is not
// JSON, nests deeper than `maxDepth`, or holds a number the reader cannot represent
// (1e400); `out` is left untouched then. Never throws.
template <class J = Json>
bool parseJson(std::string_view text, J& out, std::string* error = nullptr, int maxDepth = kJsonMaxDepth) {
    if (jsonNestsDeeperThan(text, maxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        out = J::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) { // the library's exception base, and allocation failures
        if (error) *error = e.what();
        return false;
    }
}

// The same, as a value: std::nullopt when the text does not parse.
template <class J = Json>
std::optional<J> parseJsonOpt(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth) {
    J out;
    if (!parseJson(text, out, error, maxDepth)) return std::nullopt;
    return out;
}

// A JSON integer that fits in T; std::nullopt for anything else (floats such as 3.0 or
// 1e10 included: an integer field wants an integer).
template <class T, class J>
std::optional<T> jsonInteger(const J& v) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "jsonInteger reads integer fields");
    if (v.is_number_unsigned()) {
        auto n = v.template get<std::uint64_t>();
        if (std::in_range<T>(n)) return static_cast<T>(n);
    } else if (v.is_number_integer()) {
        auto n = v.template get<std::int64_t>();
        if (std::in_range<T>(n)) return static_cast<T>(n);
    }
    return std::nullopt;
}

// Any JSON number that fits in the floating type T (integers included); std::nullopt
// for anything else.
template <class T, class J>
std::optional<T> jsonReal(const J& v) {
    static_assert(std::is_floating_point_v<T>, "jsonReal reads floating-point fields");
    if (!v.is_number()) return std::nullopt;
    double d = v.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(d);
}

// One of the two above by the field's type: the checked reading of any numeric field.
template <class T, class J>
std::optional<T> jsonNumber(const J& v) {
    if constexpr (std::is_floating_point_v<T>) return jsonReal<T>(v);
    else return jsonInteger<T>(v);
}

} // namespace kestle
