/*
 * Plain string rules that turn an asset address into bundle and asset names, with no state and no
 * file access.
 */
#include "framework/res/BundleNames.h"

#include <algorithm>
#include <cctype>

namespace bundle {

std::string bundleKey(const std::string& address) {
    std::string s = address;
    for (char& c : s)
        if (c == '/' || c == ' ' || c == '.') c = '_';
    return s;
}

// Only the last extension goes: "Assets/ui/a.b.png" gives "a.b". A name whose only dot comes
// first, such as ".png", stays whole.
std::string assetNameOf(const std::string& address) {
    auto slash = address.find_last_of("/\\");
    std::string file = slash == std::string::npos ? address : address.substr(slash + 1);
    auto dot = file.rfind('.');
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

std::string toLower(std::string s) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isSafeBundleFileName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

} // namespace bundle
