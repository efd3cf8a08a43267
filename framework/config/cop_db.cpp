// The by-name registry of the remote-configuration fields and the conversions of
// remote values onto them (see cop_db.h).
#include "framework/config/cop_db.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/kestle/Log.h"

namespace {

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// A whole 32-bit integer with optional sign and surrounding blanks; anything else
// (including "3.5" and out-of-range numbers) gives 0.
int32_t parseInt(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return 0;
    return v;
}

float parseFloat(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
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
        out.push_back(parseInt(s.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start)));
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return out;
}

using Kind = db::cop_db::RemoteValue::Kind;

bool hasText(const db::cop_db::RemoteValue& v) { return v.kind == Kind::String || v.kind == Kind::Number; }

} // namespace

const char* db::cop_db::FieldInfo::typeName() const {
    static const char* names[] = {"int", "float", "bool", "text", "int array"};
    return names[target.index()];
}

const std::vector<db::cop_db::FieldInfo>& db::cop_db::fields() {
#define COP_DB_ENTRY(T, name, def) FieldInfo{#name, Target{&cop_db::name}},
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

void db::cop_db::resetDefaults() {
#define COP_DB_RESET(T, name, def) name = def;
    COP_DB_FIELDS(COP_DB_RESET)
#undef COP_DB_RESET
}
