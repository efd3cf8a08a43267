// QKConfig: the SDK configuration. A local JSON object built into the app (the text
// resource "cConfig"), which the remote build configuration or a web host's
// configuration may replace once at start-up, overlaid with the members of the remote
// configuration (QKCop). Every SDK part reads its settings through the typed getters.
//
//   auto addr = QKConfig::getStringValue("s_sdk_cop_addr", QKServiceHosts::copAddress());
//   int mode = QKConfig::getIntValue("i_sdk_log_mode", 1);
//
// Merge order, later wins: local ("cConfig", or the build configuration that replaced
// it), then the merged remote configuration, then values set in the merged
// configuration by the middleware (debug mode's module list), which survive re-merges. The remote configuration tunes settings;
// it may not move the SDK's service addresses or change its module list
// (localOnlyKeys()): those stay as the local or build configuration says.
#pragma once
#include "qksdk/Tools/QKSingleton.h"

#include "platform/kestle/Json.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace QKSDK::Base {

class QKConfig : public Tools::QKSingleton<QKConfig> {
public:
    using Json = nlohmann::ordered_json;
    static inline const std::string TAG = "Base/QKConfig";
    static inline const std::string CONFIG_FILE_NAME = "cConfig";
    static inline const std::string BUILD_INFO_NAME = "qk_build_info";

    // Getters over the merged data (the local data while nothing is merged).
    static std::optional<Json> GetJsonData(const std::string& key);
    static std::optional<std::string> getStringValue(const std::string& key);
    static std::string getStringValue(const std::string& key, const std::string& def);
    static int32_t getIntValue(const std::string& key, int32_t def);
    static int64_t getLongValue(const std::string& key, int64_t def);
    static bool getBoolValue(const std::string& key, bool def);

    static std::string localJsonString();
    static std::string mergeJsonString();
    static Json localJsonData();
    static Json mergeJsonData();
    // Replaces the local data and re-merges (same as SetLocalJsonData).
    static void localJsonData(Json data);
    static void SetLocalJsonData(Json data);

    // Sets a text value over the merged configuration (it stays through re-merges).
    static void setConfigString(const std::string& key, const std::string& value);
    // Registers the configuration with the middleware (QKSdkHosts::setConfig).
    static void registerHost();

    // Loads the build or host configuration (see QKConfig.cpp), hands it to `action`
    // and then runs `After` in every case. Asynchronous when it fetches the remote build
    // configuration: `After` then runs from the HTTP completion on the main thread.
    static void RequestConfig(std::function<void(Json)> action, std::function<void()> After);

    // The text of the built-in resource "qk_build_info", or none (with a warning).
    static std::optional<std::string> ReadBuildInfo();

    // Keys a remote configuration may not override.
    static const std::set<std::string>& localOnlyKeys();

    // Rebuilds mergeJsonData from the local data and QKCop's merged data.
    void trimMergeJsonData();

protected:
    void Init() override;

private:
    friend class Tools::QKSingleton<QKConfig>;
    QKConfig() = default;
    const Json& current() const;
    static Json readLocalConfig();

    std::optional<Json> localJsonData_;
    std::optional<Json> mergeJsonData_;
    Json overrides_ = Json::object();
};

} // namespace QKSDK::Base
