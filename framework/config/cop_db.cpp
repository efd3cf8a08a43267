// The by-name registry of the remote-configuration fields and the conversions of
// remote values onto them (see cop_db.h).
#include "framework/config/cop_db.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <unordered_map>

#include "platform/kestle/Log.h"
#include "framework/utils/Trim.h"

namespace {

// A whole 32-bit integer with optional sign and surrounding blanks; anything else
// (including "3.5" and out-of-range numbers) gives 0.
int32_t parseInt(std::string_view s) {
    s = trimBlanks(s);
    // std::from_chars accepts a minus sign but no plus, so a leading plus is taken off by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsing stops at the first character that does not fit: "3.5" yields 3 with ".5" left over,
    // and the end-pointer test turns that into 0.
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return 0;
    return v;
}

float parseFloat(std::string_view s) {
    s = trimBlanks(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also understands "inf" and "nan"; the isfinite test maps both to 0.
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty() || !std::isfinite(v)) return 0;
    return static_cast<float>(v);
}

// "3;0;;x" -> [3, 0, 0, 0]; "" -> [].
std::vector<int32_t> parseIntList(std::string_view s) {
    std::vector<int32_t> out;
    if (s.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t sep = s.find(';', start);
        // A trailing separator leaves one more, empty part: "3;" gives [3, 0].
        out.push_back(parseInt(s.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start)));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return out;
}

using Kind = db::cop_db::RemoteValue::Kind;

// Remote numbers that the game uses as counts, limits or cooldowns: each whole number
// must lie in [min, max] and an int list must hold at least minCount of them. A value
// that breaks its rule (also a text that is no whole number, which would otherwise read
// as 0) is refused and the field keeps what it had.
struct RangeRule {
    // Must equal the registered field name exactly, since rangeRuleOf compares the text; otherwise
    // the field is set without a range check.
    std::string_view name;
    int32_t min, max;
    size_t minCount;
};
constexpr RangeRule kRangeRules[] = {
    {"prize_dialog_time", 0, 86400, 2},  // [cooldown s, seconds since start-up]
    {"do_not_show_ad", 0, 31, 0},        // game modes
    {"mode18_add_time_count", -1, 1000, 1}, // -1: never
    {"mode18_game_time", 0, 3600, 1},       // seconds; 0 keeps the view's length
};

// Null means that the field has no rule and set() uses the lenient conversions.
const RangeRule* rangeRuleOf(std::string_view name) {
    for (const auto& r : kRangeRules)
        if (r.name == name) return &r;
    return nullptr;
}

// Reads the same form as parseInt but keeps failure apart from a real zero: "0" gives 0, "x" gives
// nullopt.
std::optional<int32_t> parseIntStrict(std::string_view s) {
    s = trimBlanks(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// The whole numbers of a checked value ("30;20" or "5"), or why it is refused.
std::optional<std::vector<int32_t>> checkedNumbers(const RangeRule& rule, std::string_view text, std::string& why) {
    std::vector<int32_t> out;
    size_t start = 0;
    // `text` never changes, so this test only lets an empty text through as zero numbers;
    // otherwise the loop ends by break or return. With limits 0..86400 and minCount 2, "30;20"
    // gives [30, 20], "30" fails the count and "30;" fails on its empty last part.
    while (!text.empty()) {
        size_t sep = text.find(';', start);
        auto part = text.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        auto v = parseIntStrict(part);
        if (!v) {
            why = "\"" + std::string(trimBlanks(part)) + "\" is no whole number";
            return std::nullopt;
        }
        if (*v < rule.min || *v > rule.max) {
            why = std::to_string(*v) + " is outside " + std::to_string(rule.min) + ".." + std::to_string(rule.max);
            return std::nullopt;
        }
        out.push_back(*v);
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    if (out.size() < rule.minCount) {
        why = "needs at least " + std::to_string(rule.minCount) + " values";
        return std::nullopt;
    }
    return out;
}

// set() parses value.text for both kinds, so a remote number is converted from its text form.
bool hasText(const db::cop_db::RemoteValue& v) { return v.kind == Kind::String || v.kind == Kind::Number; }

} // namespace

const char* db::cop_db::FieldInfo::typeName() const {
    // Indexed by the position of the active alternative, so the names must stay in the order of
    // Target's types.
    static const char* names[] = {"int", "float", "bool", "text", "int array"};
    return names[target.index()];
}

const std::vector<db::cop_db::FieldInfo>& db::cop_db::fields() {
#define COP_DB_ENTRY(T, name, def) FieldInfo{#name, Target{&cop_db::name}},
    // Built once from the field list and never resized, which keeps the FieldInfo pointers held by
    // find() valid.
    static const std::vector<FieldInfo> all{COP_DB_FIELDS(COP_DB_ENTRY)};
#undef COP_DB_ENTRY
    return all;
}

const db::cop_db::FieldInfo* db::cop_db::find(std::string_view name) {
    static const auto byName = [] {
        std::unordered_map<std::string_view, const FieldInfo*> m;
        for (const auto& f : fields()) m.emplace(f.name, &f);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// Null covers both an unknown name and a field of another type. Otherwise the result points at the
// live field, so later set() calls show through it.
const db::cop_db::IntArr* db::cop_db::intList(std::string_view name) {
    const FieldInfo* f = find(name);
    if (!f) return nullptr;
    auto p = std::get_if<IntArr*>(&f->target);
    return p ? *p : nullptr;
}

db::cop_db::SetResult db::cop_db::set(std::string_view name, const RemoteValue& value) {
    const FieldInfo* f = find(name);
    return f ? set(*f, value) : SetResult::Unknown;
}

db::cop_db::SetResult db::cop_db::set(const FieldInfo& field, const RemoteValue& value) {
    // A value without text, such as a boolean, skips the range check; the visit below then refuses
    // it for number fields.
    if (const RangeRule* rule = rangeRuleOf(field.name); rule && hasText(value)) {
        std::string why;
        auto numbers = checkedNumbers(*rule, value.text, why);
        // A single Int field takes exactly one number, so "5;6" is refused even when both lie in
        // range.
        if (numbers && std::holds_alternative<Int*>(field.target) && numbers->size() != 1) {
            why = "needs one whole number";
            numbers.reset();
        }
        if (!numbers) {
            kestle::Log::warning("cop字段[" + std::string(field.name) + "]的值\"" + value.text + "\"不可用 (" + why +
                                 "), 保留原值");
            return SetResult::Refused;
        }
        // Written only after all checks have passed, so a refused value never leaves a list half
        // updated.
        if (auto* list = std::get_if<IntArr*>(&field.target)) **list = *numbers;
        else if (auto* one = std::get_if<Int*>(&field.target)) **one = numbers->at(0);
        return SetResult::Applied;
    }
    // The lambda is compiled once per target type and if constexpr picks the conversion. Without a
    // rule, bad number text still counts as applied: "abc" sets an Int to 0. Text fields take only
    // strings and Bool fields only booleans, so the string "true" is refused.
    bool ok = std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, Int>) {
                if (!hasText(value)) return false;
                *target = parseInt(value.text);
            } else if constexpr (std::is_same_v<T, Float>) {
                if (!hasText(value)) return false;
                *target = parseFloat(value.text);
            } else if constexpr (std::is_same_v<T, IntArr>) {
                if (!hasText(value)) return false;
                *target = parseIntList(value.text);
            } else if constexpr (std::is_same_v<T, Text>) {
                if (value.kind != Kind::String) return false;
                *target = value.text;
            } else if constexpr (std::is_same_v<T, Bool>) {
                if (value.kind != Kind::Bool) return false;
                *target = value.boolean;
            }
            return true;
        },
        field.target);
    if (ok) return SetResult::Applied;
    kestle::Log::warning("解析cop字段[" + std::string(field.name) + "]失败");
    return SetResult::Refused;
}

// Assigns each default in place, so pointers handed out by intList() and fields() stay valid.
void db::cop_db::resetDefaults() {
#define COP_DB_RESET(T, name, def) name = def;
    COP_DB_FIELDS(COP_DB_RESET)
#undef COP_DB_RESET
}
