// QKCop: the remote configuration. Defaults come from the SDK configuration
// ("t_sdk_cop_default_cop"), overlaid with the last accepted answer of the
// remote-configuration service; text values are converted by the prefix of their
// key ("i_" integer, "o_"/"t_" JSON, others stay text).
//
//   QKCop::startWork();                              // one request, retried every 30 s on failure
//   QKCop::getTrimCopString([](const std::string& merged) { ... });  // once the first request ended
//
// Events on the SDK bus around each accepted answer: "/sdk/cop_will_change" and
// "/sdk/cop_did_change".
#pragma once
#include "qksdk/Tools/QKSingleton.h"

#include "platform/kestle/Json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Base {

class QKCop : public Tools::QKSingleton<QKCop> {
public:
    using Json = nlohmann::ordered_json;
    using TrimCallback = std::function<void(const std::string&)>;
    static inline const std::string TAG = "Base/QKCop";
    static inline const std::string EVENT_WILL_CHANGE = "/sdk/cop_will_change";
    static inline const std::string EVENT_DID_CHANGE = "/sdk/cop_did_change";
    // Seconds between a failed request and the next one.
    static inline float retryDelaySeconds = 30.0f;

    static std::optional<Json> GetJsonData(const std::string& key);
    static std::optional<std::string> getStringValue(const std::string& key);
    static bool getBoolValue(const std::string& key, bool def);
    static int32_t getIntValue(const std::string& key, int32_t def);
    static int64_t getLongValue(const std::string& key, int64_t def);

    static std::string localJsonString();
    static std::string serviceJsonString();
    static std::string mergeJsonString();

    static std::string copGameId();
    static std::string copVersion();
    static std::string copChannelId();

    // At once with the merged text when trimedCop is set, otherwise when it gets set.
    static void getTrimCopString(TrimCallback callback);
    // Starts the remote-configuration request (see QKCop.cpp).
    static void startWork();

    // The request's address and parameters as startWork builds them (debug settings
    // included), for the request and for tests.
    struct Request {
        std::string url;
        std::vector<std::pair<std::string, std::string>> params;
    };
    static Request buildRequest();

    const Json& localJsonData() const { return localJsonData_; }
    void localJsonData(Json data);
    const std::optional<Json>& serviceJsonData() const { return serviceJsonData_; }
    // Accepts a service answer: "/sdk/cop_will_change", re-merge, "/sdk/cop_did_change".
    void serviceJsonData(Json data);
    bool trimedCop() const { return trimedCop_; }
    void trimedCop(bool on);

    void trimMergeJsonData();

protected:
    void Init() override;

private:
    friend class Tools::QKSingleton<QKCop>;
    QKCop() = default;
    void request();
    void onFailure(const std::string& error, const std::optional<std::string>& body);

    Json localJsonData_ = Json::object();
    std::optional<Json> serviceJsonData_;
    Json mergeJsonData_ = Json::object();
    bool trimedCop_ = false;
    std::vector<TrimCallback> callbackList;
};

} // namespace QKSDK::Base
