// Strict readers for the small saved records of the sign-in and invitation states: a
// member of the wrong type throws with the member's name, so loading can log what was
// wrong and start fresh. A missing or null member reads as absent / zero.
#pragma once
#include "progress/OrderedDict.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace progress::signjson {

using ojson = nlohmann::ordered_json;

inline void requireObject(const ojson& v, const std::string& what) {
    if (!v.is_object()) throw std::runtime_error(what + " is not a JSON object");
}

// The member, or null when it is missing or JSON null.
inline const ojson* member(const ojson& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}

template <class Int>
Int intMember(const ojson& o, const char* name) {
    const ojson* v = member(o, name);
    if (!v) return 0;
    if (v->is_number_unsigned()) {
        if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<Int>::max()))
            throw std::runtime_error(std::string(name) + " is out of range");
        return static_cast<Int>(v->get<uint64_t>());
    }
    if (!v->is_number_integer()) throw std::runtime_error(std::string(name) + " is not an integer");
    int64_t n = v->get<int64_t>();
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        throw std::runtime_error(std::string(name) + " is out of range");
    return static_cast<Int>(n);
}

inline OrderedDict<std::string, bool> readBoolMap(const ojson& v, const std::string& what) {
    requireObject(v, what);
    OrderedDict<std::string, bool> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it->is_boolean()) throw std::runtime_error(what + "." + it.key() + " is not a boolean");
        out.set(it.key(), it->get<bool>());
    }
    return out;
}

inline ojson boolMap(const OrderedDict<std::string, bool>& m) {
    ojson o = ojson::object();
    for (const auto& [k, v] : m) o[k] = v;
    return o;
}

} // namespace progress::signjson
