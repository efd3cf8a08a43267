// JSON for the whole project: nlohmann::ordered_json (member order is part of the save
// and command formats), and one helper to map records to and from JSON objects by field
// name, in declaration order.
//
//   struct SaveInfo { int level = 1; std::string name; std::vector<int> stages; };
//   KESTLE_JSON_RECORD(SaveInfo, level, name, stages)      // at namespace scope
//
//   struct Reply { KESTLE_JSON_RECORD_IN(Reply, code, msg) int code = 0; std::string msg; };
//
//   kestle::Json j = rec;                  // {"level":1,"name":"","stages":[]}, in order
//   auto r = j.get<SaveInfo>();            // or kestle::fromJson<SaveInfo>(j)
//
// Reading: a missing member keeps the field's default (the value of a default-made
// record); a member of the wrong type throws nlohmann::json::exception, which callers
// at a boundary catch, log and answer with a fresh record. Reading needs an object:
// anything else throws too. std::shared_ptr<T> and std::optional<T> map an absent value
// to null and back. Code that holds such values next to JSON (std::optional<Json> too)
// includes the JSON library through this header: the mapping must be seen before their
// first use, also where sources are compiled together as one unit.
#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace kestle {

using Json = nlohmann::ordered_json;

// Record -> JSON object (members in field order).
template <class T> Json toJson(const T& record) { return Json(record); }
// JSON -> record (see the rules above).
template <class T> T fromJson(const Json& j) { return j.get<T>(); }
// Text -> record; false (and `error` set) when the text is not JSON or does not fit.
template <class T> bool parseRecord(const std::string& text, T& out, std::string* error = nullptr) {
    try {
        out = Json::parse(text).get<T>();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

namespace detail {
template <class J> void requireObject(const J& j, const char* type) {
    if (!j.is_object())
        throw nlohmann::detail::type_error::create(302, std::string("record ") + type + " needs a JSON object, got " + j.type_name(), &j);
}
} // namespace detail

} // namespace kestle

// Non-intrusive: after the record's definition, in the record's namespace.
#define KESTLE_JSON_RECORD(Type, ...)                                                                  \
    template <class BasicJsonType,                                                                     \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                 \
        nlohmann_json_j = BasicJsonType::object();                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                       \
    }                                                                                                  \
    template <class BasicJsonType,                                                                     \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {               \
        ::kestle::detail::requireObject(nlohmann_json_j, #Type);                                       \
        const Type nlohmann_json_default_obj{};                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))        \
    }

// Intrusive: inside the record's body (reaches private fields).
#define KESTLE_JSON_RECORD_IN(Type, ...)                                                               \
    template <class BasicJsonType,                                                                     \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    friend void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                 \
        nlohmann_json_j = BasicJsonType::object();                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                       \
    }                                                                                                  \
    template <class BasicJsonType,                                                                     \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    friend void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {               \
        ::kestle::detail::requireObject(nlohmann_json_j, #Type);                                       \
        const Type nlohmann_json_default_obj{};                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))        \
    }

// Absent references and optional values are JSON null.
NLOHMANN_JSON_NAMESPACE_BEGIN
template <class T> struct adl_serializer<std::shared_ptr<T>> {
    template <class J> static void to_json(J& j, const std::shared_ptr<T>& p) {
        if (p) j = *p;
        else j = nullptr;
    }
    template <class J> static void from_json(const J& j, std::shared_ptr<T>& p) {
        if (j.is_null()) p.reset();
        else p = std::make_shared<T>(j.template get<T>());
    }
};
template <class T> struct adl_serializer<std::optional<T>> {
    template <class J> static void to_json(J& j, const std::optional<T>& v) {
        if (v) j = *v;
        else j = nullptr;
    }
    template <class J> static void from_json(const J& j, std::optional<T>& v) {
        if (j.is_null()) v.reset();
        else v = j.template get<T>();
    }
};
NLOHMANN_JSON_NAMESPACE_END
