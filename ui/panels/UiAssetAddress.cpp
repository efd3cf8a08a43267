#include "ui/panels/UiAssetAddress.h"

namespace ui_address {

bool isSafePictureAddress(std::string_view address) {
    constexpr std::string_view kUiScheme = "ui://";
    constexpr std::string_view kAssets = "Assets/";
    if (address.empty()) return false;
    if (address.find("..") != std::string_view::npos) return false;
    if (address.find('\\') != std::string_view::npos) return false;
    if (address.substr(0, kUiScheme.size()) == kUiScheme) {
        std::string_view rest = address.substr(kUiScheme.size());
        // "ui:///x" and "ui://" alone name no package item.
        return !rest.empty() && rest.front() != '/' && rest.find(':') == std::string_view::npos;
    }
    // Any other scheme, a drive letter ("C:") or a port: refused.
    if (address.find(':') != std::string_view::npos) return false;
    return address.substr(0, kAssets.size()) == kAssets && address.size() > kAssets.size();
}

} // namespace ui_address
