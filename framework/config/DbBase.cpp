// Typed readers for configuration row fields (see DbBase.h).
#include "framework/config/DbBase.h"

#include "platform/kestle/JsonRead.h"

#include <cmath>
#include <limits>

namespace db_d {

// Converts one JSON value into one typed row field and returns false when the type does not fit.
// The scalar overloads check the JSON value before writing, and the array overloads share
// readArray, which runs the scalar reader on each element. Null succeeds without writing, so a
// fresh row keeps its zero value.
bool readValue(Text& out, const Json& v) {
    if (v.is_null()) return true;
    if (!v.is_string()) return false;
    out = v.get_ref<const std::string&>();
    return true;
}

bool readValue(Int& out, const Json& v) {
    if (v.is_null()) return true;
    if (v.is_number_integer()) {
        auto n = kestle::jsonInteger<Int>(v);
        if (n) out = *n;
        return n.has_value();
    }
    // Some exporters write whole numbers as 3.0; accept those, refuse 3.5.
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Tested before the cast, since converting an out-of-range double to int32_t is undefined.
        // NaN is refused too, because it never equals itself.
        if (std::trunc(d) != d || d < std::numeric_limits<Int>::min() || d > std::numeric_limits<Int>::max())
            return false;
        out = static_cast<Int>(d);
        return true;
    }
    return false;
}

bool readValue(Float& out, const Json& v) {
    if (v.is_null()) return true;
    auto f = kestle::jsonReal<Float>(v);
    if (f) out = *f;
    return f.has_value();
}

bool readValue(Bool& out, const Json& v) {
    if (v.is_null()) return true;
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

namespace {
template <class T>
bool readArray(std::vector<T>& out, const Json& v) {
    if (v.is_null()) return true;
    if (!v.is_array()) return false;
    std::vector<T> items;
    items.reserve(v.size());
    for (const auto& e : v) {
        T item{};
        // A null field is accepted but a null element is not: [1, null] fails as a whole.
        if (e.is_null() || !readValue(item, e)) return false;
        items.push_back(std::move(item));
    }
    // Reached only when all elements were read, so a refused array leaves `out` untouched.
    out = std::move(items);
    return true;
}
} // namespace

bool readValue(IntArr& out, const Json& v) { return readArray(out, v); }
bool readValue(FloatArr& out, const Json& v) { return readArray(out, v); }
bool readValue(TextArr& out, const Json& v) { return readArray(out, v); }

} // namespace db_d
