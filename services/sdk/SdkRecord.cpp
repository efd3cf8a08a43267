#include "services/sdk/SdkRecord.h"

namespace SdkStruct {

void from_json(const Json& j, Text& t) { detail::Codec<Text>::read(j, t, "Text"); }

namespace detail {

void mismatch(const std::string& path, const char* expected, const Json& got) {
    // The value itself is left out: it may be a user id (the caller logs the masked text).
    throw MappingError(path + ": expected " + expected + ", got " + got.type_name());
}

} // namespace detail
} // namespace SdkStruct
