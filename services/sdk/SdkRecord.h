// The mapping between the SDK command channel's records and JSON. One list per record
// gives its fields (declared in order), its writer and its strict reader:
//
//   SDK_RECORD(R_shareResult, (int, code), (Text, msg), (Text, userData))
//
//   kestle::Json j = SdkStruct::R_shareResult{.code = 1};  // {"code":1,"msg":null,"userData":null}
//   auto r = SdkStruct::parseRecord<SdkStruct::R_shareResult>(text);  // throws MappingError
//
// Writing: every field under its own name, in declaration order; a text never set is
// null, an int 0, a bool false, a list [] (an optional list is null while unset).
// Reading is strict, because the channel relies on it (a reply that does not fit its
// record must not half-apply):
//   - the record needs a JSON object; members it does not declare are skipped;
//     declared members that are absent keep their defaults;
//   - int: a JSON integer inside the 32-bit range only (not "1", not 1.5, not true);
//   - bool: a JSON boolean only;
//   - float: any JSON number;
//   - Text: a JSON string or null;
//   - Any (kestle::Json): whatever value is there, unchanged;
//   - lists: a JSON array (each element by its own rule) or null (an empty list);
//   - optional<T>: null or a T; a nested record: a JSON object.
// Any mismatch throws MappingError naming the record path ("R_openJumpGame.jumpInfo[0].index").
#pragma once
#include "platform/kestle/Json.h"
#include "platform/kestle/JsonRead.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace SdkStruct {

using Json = kestle::Json;
// A field of type "any": a text, number or boolean passed through unchanged.
using Any = kestle::Json;

// A text field that can be null (never set, or null on the wire). Reads as "" when null.
class Text {
public:
    Text() = default;
    Text(std::nullptr_t) {}
    Text(std::string s) : value_(std::move(s)) {}
    Text(const char* s) {
        if (s) value_ = std::string(s);
    }

    bool isNull() const { return !value_.has_value(); }
    const std::string& str() const { return value_ ? *value_ : nullText(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    const std::optional<std::string>& value() const { return value_; }

    friend bool operator==(const Text&, const Text&) = default; // null differs from ""
    friend bool operator==(const Text& a, const std::string& b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const Text& a, const char* b) { return a.value_ && b && *a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const Text& t) { return t.isNull() ? os << "null" : os << *t.value_; }

private:
    static const std::string& nullText() {
        static const std::string e;
        return e;
    }
    std::optional<std::string> value_;
};

inline void to_json(Json& j, const Text& t) {
    if (t.isNull()) j = nullptr;
    else j = t.str();
}
void from_json(const Json& j, Text& t);

// A reply's data does not fit its record.
class MappingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

[[noreturn]] void mismatch(const std::string& path, const char* expected, const Json& got);

template <class T, class = void> struct IsRecord : std::false_type {};
template <class T> struct IsRecord<T, std::void_t<decltype(T::kRecordName)>> : std::true_type {};

// Primary: a nested record (declared with SDK_RECORD).
template <class T, class = void> struct Codec {
    static_assert(IsRecord<T>::value, "no JSON mapping for this field type");
    static Json write(const T& v) {
        Json j = Json::object();
        T::writeFields(j, v);
        return j;
    }
    static void read(const Json& j, T& out, const std::string& path) {
        if (!j.is_object()) mismatch(path, "an object", j);
        T::readFields(j, out, path);
    }
};

template <> struct Codec<int> {
    static Json write(int v) { return v; }
    static void read(const Json& j, int& out, const std::string& path) {
        if (!j.is_number_integer()) mismatch(path, "an integer", j);
        auto v = kestle::jsonInteger<int32_t>(j);
        if (!v) mismatch(path, "a 32-bit integer", j);
        out = *v;
    }
};

template <> struct Codec<bool> {
    static Json write(bool v) { return v; }
    static void read(const Json& j, bool& out, const std::string& path) {
        if (!j.is_boolean()) mismatch(path, "a boolean", j);
        out = j.get<bool>();
    }
};

template <> struct Codec<float> {
    static Json write(float v) { return v; }
    static void read(const Json& j, float& out, const std::string& path) {
        if (!j.is_number()) mismatch(path, "a number", j);
        auto v = kestle::jsonReal<float>(j);
        if (!v) mismatch(path, "a number in float range", j);
        out = *v;
    }
};

template <> struct Codec<Text> {
    static Json write(const Text& v) { return Json(v); }
    static void read(const Json& j, Text& out, const std::string& path) {
        if (j.is_null()) out = Text();
        else if (j.is_string()) out = Text(j.get<std::string>());
        else mismatch(path, "a string or null", j);
    }
};

// List elements that are texts: a string, or null read as "".
template <> struct Codec<std::string> {
    static Json write(const std::string& v) { return v; }
    static void read(const Json& j, std::string& out, const std::string& path) {
        if (j.is_null()) out.clear();
        else if (j.is_string()) out = j.get<std::string>();
        else mismatch(path, "a string or null", j);
    }
};

template <> struct Codec<Json> {
    static Json write(const Json& v) { return v; }
    static void read(const Json& j, Json& out, const std::string&) { out = j; }
};

template <class T> struct Codec<std::vector<T>> {
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::write(e));
        return a;
    }
    static void read(const Json& j, std::vector<T>& out, const std::string& path) {
        out.clear();
        if (j.is_null()) return;
        if (!j.is_array()) mismatch(path, "an array or null", j);
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T e{};
            Codec<T>::read(j[i], e, path + "[" + std::to_string(i) + "]");
            out.push_back(std::move(e));
        }
    }
};

template <class T> struct Codec<std::optional<T>> {
    static Json write(const std::optional<T>& v) { return v ? Codec<T>::write(*v) : Json(nullptr); }
    static void read(const Json& j, std::optional<T>& out, const std::string& path) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        T v{};
        Codec<T>::read(j, v, path);
        out = std::move(v);
    }
};

template <class T> void readMember(const Json& j, const char* name, T& field, const std::string& path) {
    auto it = j.find(name);
    if (it != j.end()) Codec<T>::read(*it, field, path + "." + name);
}

} // namespace detail

// Record -> JSON object, members in field order.
template <class T> Json toJson(const T& record) { return detail::Codec<T>::write(record); }

// JSON value -> record by the strict rules; throws MappingError.
template <class T> T fromJson(const Json& j) {
    T out{};
    if constexpr (detail::IsRecord<T>::value) detail::Codec<T>::read(j, out, T::kRecordName);
    else detail::Codec<T>::read(j, out, "value");
    return out;
}

// JSON text -> record; throws MappingError (also for text that is not JSON).
template <class T> T parseRecord(const std::string& text) {
    Json j;
    if (std::string why; !kestle::parseJson(text, j, &why)) throw MappingError("not JSON: " + why);
    return fromJson<T>(j);
}

} // namespace SdkStruct

// ---- the one-list record macro ----------------------------------------------------
#define SDK_RECORD_DECL(field) SDK_RECORD_DECL_ field
#define SDK_RECORD_DECL_(type, name) type name{};
#define SDK_RECORD_WRITE(field) SDK_RECORD_WRITE_ field
#define SDK_RECORD_WRITE_(type, name) j[#name] = ::SdkStruct::detail::Codec<type>::write(r.name);
#define SDK_RECORD_READ(field) SDK_RECORD_READ_ field
#define SDK_RECORD_READ_(type, name) ::SdkStruct::detail::readMember(j, #name, r.name, path);

// SDK_RECORD(Name, (type, field), ...): declares struct Name with the fields in order
// (an aggregate, so designated initialisers work), its JSON writer and strict reader.
// Inside namespace SdkStruct.
#define SDK_RECORD(Type, ...)                                                                      \
    struct Type {                                                                                  \
        static constexpr const char* kRecordName = #Type;                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SDK_RECORD_DECL, __VA_ARGS__))                    \
        static void writeFields(::SdkStruct::Json& j, const Type& r) {                             \
            NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SDK_RECORD_WRITE, __VA_ARGS__))               \
        }                                                                                          \
        static void readFields(const ::SdkStruct::Json& j, Type& r, const std::string& path) {     \
            NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SDK_RECORD_READ, __VA_ARGS__))                \
        }                                                                                          \
        friend bool operator==(const Type&, const Type&) = default;                                \
    };                                                                                             \
    inline void to_json(::SdkStruct::Json& j, const Type& r) { j = ::SdkStruct::toJson(r); }       \
    inline void from_json(const ::SdkStruct::Json& j, Type& r) { r = ::SdkStruct::fromJson<Type>(j); }

// A record without fields (an acknowledgement): {} on the wire.
#define SDK_RECORD_EMPTY(Type)                                                                     \
    struct Type {                                                                                  \
        static constexpr const char* kRecordName = #Type;                                          \
        static void writeFields(::SdkStruct::Json&, const Type&) {}                                \
        static void readFields(const ::SdkStruct::Json&, Type&, const std::string&) {}             \
        friend bool operator==(const Type&, const Type&) = default;                                \
    };                                                                                             \
    inline void to_json(::SdkStruct::Json& j, const Type& r) { j = ::SdkStruct::toJson(r); }       \
    inline void from_json(const ::SdkStruct::Json& j, Type& r) { r = ::SdkStruct::fromJson<Type>(j); }
