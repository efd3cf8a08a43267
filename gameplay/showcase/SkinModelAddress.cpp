/*
 * Runs plain text tests, each of which can only refuse, on an address before it may be loaded.
 */
#include "gameplay/showcase/SkinModelAddress.h"

namespace showcase {

bool isSafeModelAddress(const std::string& address) {
    static const std::string kRoot = "Assets/";
    if (address.size() <= kRoot.size() || address.compare(0, kRoot.size(), kRoot) != 0) return false;
    if (address.find("..") != std::string::npos) return false;
    if (address.find_first_of("\\:") != std::string::npos) return false;
    // back() needs a non-empty string, which the length test above ensures.
    if (address.find("//") != std::string::npos || address.back() == '/') return false;
    return true;
}

} // namespace showcase
