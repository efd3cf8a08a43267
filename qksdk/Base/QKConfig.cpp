/*
 * Keeps the SDK's settings in three layers, local data, QKCop's remote data and overrides set at
 * run time, and flattens them into one JSON object that the getters read. A change to a layer
 * takes effect when trimMergeJsonData rebuilds that object: the setters call it directly, and
 * QKCop's change event calls it through the listener added in Init. RequestConfig obtains a
 * replacement for the local layer but hands it to the caller's action instead of storing it. The
 * action has to pass it on, for example to SetLocalJsonData, before it counts.
 */
#include "qksdk/Base/QKConfig.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/JsonRead.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKSdkHooks.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Wasm/QKSdkHandler.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <climits>

namespace QKSDK::Base {

using Tools::QKLog;
using Tools::QKTools;

const std::set<std::string>& QKConfig::localOnlyKeys() {
    // Service addresses the SDK sends its data to, and the channel modules it loads.
    static const std::set<std::string> keys = {
        "s_sdk_module_list",        "s_sdk_cop_addr", "s_sdk_common_server_time_address",
        "s_sdk_cdk_url",            "s_sdk_tallisor_url", "s_sdk_common_check_white_user_url",
        "s_common_close_cop",       "s_sys_base_request_host",
    };
    return keys;
}

// A missing resource gives an empty object without a log entry, and a non-object gives one with an
// error. Exceptions pass through to Init, which catches them.
QKConfig::Json QKConfig::readLocalConfig() {
    auto j = QKTools::Readjson(CONFIG_FILE_NAME);
    if (j && j->is_object()) return *j;
    if (j) QKLog::logError(TAG, CONFIG_FILE_NAME + " is not a JSON object");
    return Json::object();
}

void QKConfig::Init() {
    QKLog::logInfo(TAG, "QKConfig Init");
    auto listener = Event::QKEvent::makeCallBack([](Event::QKEvent&) { QKConfig::Instance().trimMergeJsonData(); });
    // QKCop dispatches this event after rebuilding its own merged data, so the listener already
    // pulls the new values.
    Event::QKSDKEventDispatcher::getInstance().addEventListener(QKCop::EVENT_DID_CHANGE, INT_MAX, listener);
    try {
        // Local data is stored before the first merge because current() falls back to it while no
        // merged data exists, for instance if QKCop reads its defaults during that merge.
        localJsonData_ = readLocalConfig();
    } catch (const std::exception& e) {
        QKLog::logError(TAG, std::string("cConfig 解析失败: ") + e.what());
        localJsonData_ = Json::object();
    }
    trimMergeJsonData();
}

// Example: local {a:1, s_sdk_cop_addr:X}, remote {a:2, s_sdk_cop_addr:Y} and override {a:"3"} give
// {a:"3", s_sdk_cop_addr:X}. Members are replaced whole; nested objects are not combined.
void QKConfig::trimMergeJsonData() {
    QKLog::logInfo(TAG, "trimMergeJsonData");
    Json merged = Json::parse(localJsonString());
    Json remote = Json::parse(QKCop::mergeJsonString());
    const auto& localOnly = localOnlyKeys();
    for (auto it = remote.begin(); it != remote.end(); ++it) {
        if (localOnly.count(it.key())) {
            QKLog::logWarning(TAG, "remote value ignored for local setting: " + it.key());
            continue;
        }
        merged[it.key()] = it.value();
    }
    // Overrides are not filtered by localOnlyKeys(), so setConfigString can change those keys too.
    for (auto it = overrides_.begin(); it != overrides_.end(); ++it) merged[it.key()] = it.value();
    // The result is assigned only when complete, so an exception during the merge leaves the
    // previous data in place.
    mergeJsonData_ = std::move(merged);
}

// Returns a reference into the stored data, which the next merge may invalidate. Use it at once
// and do not keep it.
const QKConfig::Json& QKConfig::current() const {
    static const Json empty = Json::object();
    if (mergeJsonData_) return *mergeJsonData_;
    if (localJsonData_) return *localJsonData_;
    return empty;
}

// Copies the value out, so the result stays valid after a later merge.
std::optional<QKConfig::Json> QKConfig::GetJsonData(const std::string& key) {
    const Json* m = QKTools::GetJsonData(Instance().current(), key);
    return m ? std::optional<Json>(*m) : std::nullopt;
}

std::optional<std::string> QKConfig::getStringValue(const std::string& key) {
    return QKTools::getStringValue(Instance().current(), key);
}

std::string QKConfig::getStringValue(const std::string& key, const std::string& def) {
    return QKTools::getStringValue(Instance().current(), key, def);
}

int32_t QKConfig::getIntValue(const std::string& key, int32_t def) {
    return QKTools::getIntValue(Instance().current(), key, def);
}

int64_t QKConfig::getLongValue(const std::string& key, int64_t def) {
    return QKTools::getLongValue(Instance().current(), key, def);
}

bool QKConfig::getBoolValue(const std::string& key, bool def) {
    return QKTools::getBoolValue(Instance().current(), key, def);
}

std::string QKConfig::localJsonString() {
    auto& self = Instance();
    return self.localJsonData_ ? self.localJsonData_->dump() : "{}";
}

// Unlike the getters, this does not fall back to the local data: before the first merge it yields
// "{}".
std::string QKConfig::mergeJsonString() {
    auto& self = Instance();
    return self.mergeJsonData_ ? self.mergeJsonData_->dump() : "{}";
}

// Returns a copy. Editing it changes nothing until it is given back through SetLocalJsonData.
QKConfig::Json QKConfig::localJsonData() {
    auto& self = Instance();
    return self.localJsonData_ ? *self.localJsonData_ : Json::object();
}

QKConfig::Json QKConfig::mergeJsonData() {
    auto& self = Instance();
    return self.mergeJsonData_ ? *self.mergeJsonData_ : Json::object();
}

void QKConfig::localJsonData(Json data) { SetLocalJsonData(std::move(data)); }

// Replaces the local layer whole: keys absent from the new data are gone, and a non-object counts
// as empty. Overrides are kept and applied again by the merge.
void QKConfig::SetLocalJsonData(Json data) {
    auto& self = Instance();
    self.localJsonData_ = data.is_object() ? std::move(data) : Json::object();
    self.trimMergeJsonData();
}

void QKConfig::setConfigString(const std::string& key, const std::string& value) {
    auto& self = Instance();
    self.overrides_[key] = value;
    self.trimMergeJsonData();
}

namespace {
class ConfigHost : public Reflecter::QKSdkConfigHost {
public:
    void setConfigString(const std::string& key, const std::string& value) override {
        QKConfig::setConfigString(key, value);
    }
};
} // namespace

void QKConfig::registerHost() { Reflecter::QKSdkHosts::setConfig(std::make_shared<ConfigHost>()); }

std::optional<std::string> QKConfig::ReadBuildInfo() {
    const std::string folder = kestle::Application::assetsPath() + "/Resources/";
    // The first name that can be read wins, even if its text is empty, so callers must check for
    // empty text as well as for none.
    for (const char* ext : {"", ".txt", ".json"}) {
        if (auto text = QKTools::ReadAllText(folder + BUILD_INFO_NAME + ext)) return text;
    }
    QKLog::logWarning(TAG, "找不到" + BUILD_INFO_NAME + "文件.");
    return std::nullopt;
}

namespace {

// The remote build configuration arrives as a reordered Base64 text: the first
// md5.size() characters are padding, and the last `infoLength` characters of the rest
// belong in front.
std::optional<QKConfig::Json> decodeRemoteConfig(const std::string& body, size_t md5Length, size_t infoLength) {
    // Both length checks must come before the cuts: substr throws when its start lies past the
    // end, and the unsigned subtraction below would wrap around.
    if (body.size() < md5Length) return std::nullopt;
    std::string rest = body.substr(md5Length);
    if (rest.size() < infoLength) return std::nullopt;
    // Example with md5Length 2 and infoLength 3: "xxDEFGABC" loses "xx", then "ABC" moves to the
    // front, giving "ABCDEFG".
    std::string b64 = rest.substr(rest.size() - infoLength) + rest.substr(0, rest.size() - infoLength);
    try {
        QKConfig::Json j;
        if (!kestle::parseJson(QKTools::Base64Decode(b64), j) || !j.is_object()) return std::nullopt;
        return j;
    } catch (const std::exception&) { // not Base64
        return std::nullopt;
    }
}

// Reads the built-in resource again instead of using the data in memory, so an earlier replacement
// does not leak into the fallback. The result is an object even when reading fails.
QKConfig::Json localOrEmpty() {
    try {
        auto j = QKTools::Readjson(QKConfig::CONFIG_FILE_NAME);
        if (j && j->is_object()) return *j;
    } catch (const std::exception& e) {
        QKLog::logError(QKConfig::TAG, std::string("cConfig 解析失败: ") + e.what());
    }
    return QKConfig::Json::object();
}

void reloadLocal() { QKConfig::SetLocalJsonData(localOrEmpty()); }

} // namespace

// The action runs only when there is JSON to give, including the built-in fallback after a parse
// failure. It is skipped without build info, in the editor, on an empty web configuration and on
// an HTTP failure.
void QKConfig::RequestConfig(std::function<void(Json)> action, std::function<void()> After) {
    // Both lambdas copy their callback because the HTTP completion may outlive this call, and test
    // it because calling an empty std::function throws.
    auto finish = [After] {
        if (After) After();
    };
    auto give = [action](Json j) {
        if (action) action(std::move(j));
    };

    auto info = ReadBuildInfo();
    if (!info || info->empty()) {
        reloadLocal();
        finish();
        return;
    }
    // Leaves the current configuration untouched. This check follows the build info check, so an
    // editor run without build info still reloads the local data.
    if (kestle::Application::isEditor()) {
        finish();
        return;
    }

    if (kestle::Application::platform() == kestle::RuntimePlatform::WebGL) {
        auto bridge = Wasm::QKBridge::Instance();
        std::string text = bridge ? bridge->GetOutConfig() : "";
        QKLog::logInfo(TAG, "jsConfig:" + text);
        if (!text.empty()) {
            Json j;
            if (kestle::parseJson(text, j) && j.is_object()) {
                give(std::move(j));
            } else {
                QKLog::logError(TAG, "jsConfig解析失败");
                give(localOrEmpty());
            }
        }
        finish();
        return;
    }

    const std::string md5 = QKTools::MD5(*info);
    const std::string address = QKServiceHosts::resourceHost + "/h5_games_res/sdkres/" + md5 + "/cConfig.json";
    QKLog::logInfo(TAG, "RequestConfig:" + address);
    if (!Tools::QKHttp::isAbsoluteUrl(address)) QKLog::logError(TAG, " Uri.TryCreate error:" + address);

    // The decoder needs the length in bytes of the same text that was hashed for the address; it
    // is captured by value for the later callback.
    const size_t infoLength = info->size();
    // The build configuration replaces the local one, service addresses included, so it
    // is only taken over HTTPS with the server's certificate checked.
    Tools::QKHttp::GetStringSecure(
        address,
        [give, finish, md5Length = md5.size(), infoLength](const std::string& body) {
            QKLog::logInfo(TAG, "request remote config success");
            auto j = decodeRemoteConfig(body, md5Length, infoLength);
            if (j) {
                give(std::move(*j));
            } else {
                QKLog::logError(TAG, "远端Config解析失败");
                give(localOrEmpty());
            }
            finish();
        },
        [finish](const std::string& error) {
            QKLog::logInfo(TAG, error);
            reloadLocal();
            finish();
        });
}

} // namespace QKSDK::Base
