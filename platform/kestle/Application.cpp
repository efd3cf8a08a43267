/*
 * Maps asset addresses to file paths and restores the shared application state.
 */
#include "platform/kestle/Application.h"

namespace kestle {

std::string Application::resolveAsset(const std::string& address) {
    static const std::string kPrefix = "Assets/";
    if (address.rfind(kPrefix, 0) == 0) return s_.assetsPath + "/" + address.substr(kPrefix.size());
    return address;
}

void Application::reset() {
    auto keepData = s_.persistentDataPath;
    auto keepAssets = s_.assetsPath;
    // The persistent data and assets folders survive; dataPath, the quit request and the rest
    // return to defaults.
    s_ = detail::AppState{};
    s_.persistentDataPath = keepData;
    s_.assetsPath = keepAssets;
    s_.streamingAssetsPath = keepAssets + "/StreamingAssets";
}

} // namespace kestle
