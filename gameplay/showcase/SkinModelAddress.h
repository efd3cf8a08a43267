// The asset address of a skin's model comes from configuration text (skin_template_db's
// `prefab`), so it is checked before it is loaded: it must lie under "Assets/" and hold
// no "..", no back-slash, no ":" (a scheme or a drive) and no empty path segment.
#pragma once
#include <string>

namespace showcase {

bool isSafeModelAddress(const std::string& address);

} // namespace showcase
