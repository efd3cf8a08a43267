/*
 * Builds resource paths and base addresses by appending fixed folders to what the application
 * settings return. DataPath keeps its first result in a process-wide cache, so later changes to
 * the settings do not reach it until reset; the others are computed on each call.
 */
#include "framework/res/AppConst.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"

#include <optional>

using kestle::Application;
using kestle::RuntimePlatform;

namespace {
std::optional<std::string>& dataPathCache() {
    static std::optional<std::string> p;
    return p;
}
} // namespace

std::string AppConst::StreamingAssetsPath() { return Application::dataPath() + "/StreamingAssets/"; }

std::vector<std::string> AppConst::EditorBuildResourcePath() {
    return {Application::dataPath() + "/Game", Application::dataPath() + "/Artist"};
}

std::string AppConst::AppContentPath() {
    switch (Application::platform()) {
    case RuntimePlatform::Android: return "jar:file://" + Application::dataPath() + "!/assets/";
    default: return "file://" + Application::streamingAssetsPath() + "/";
    }
}

std::string AppConst::DataPath() {
    auto& p = dataPathCache();
    if (!p) {
        if (Application::platform() == RuntimePlatform::Android)
            p = Application::persistentDataPath() + "/";
        else
            p = Application::dataPath() + "/../Temp/asset_cache/";
        kestle::Log::info("DataPath:" + *p);
    }
    return *p;
}

void AppConst::reset() { dataPathCache().reset(); }
