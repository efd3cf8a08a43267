/*
 * Fetches the remote configuration, lays it over local defaults and converts text values to the
 * type their key prefix names. startWork begins the request; a usable answer goes through
 * serviceJsonData, which merges it and dispatches the events that make QKConfig merge again. Each
 * outcome ends in trimedCop(true), which releases the callbacks queued by getTrimCopString, so
 * they also run when the service is closed or fails, then with whatever data is merged at that
 * moment.
 */
#include "qksdk/Base/QKCop.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKSdkHooks.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTimer.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/Tools/QKUserDevice.h"

#include "platform/kestle/JsonRead.h"

#include <limits>

namespace QKSDK::Base {

using Tools::QKLog;
using Tools::QKTools;

void QKCop::Init() {
    QKLog::logInfo(TAG, "QKCop Init");
    // The defaults are copied once here. Later changes to QKConfig do not reach them unless
    // localJsonData is called.
    auto defaults = QKConfig::GetJsonData("t_sdk_cop_default_cop");
    localJsonData_ = (defaults && defaults->is_object()) ? *defaults : Json::object();
    trimMergeJsonData();
}

// Overlays first and converts second. A service value that fails conversion therefore removes the
// key, and the default it replaced does not come back: local i_x=1 with service i_x="abc" leaves
// no i_x. Values that are not strings are kept as they are, whatever their prefix.
void QKCop::trimMergeJsonData() {
    QKLog::logInfo(TAG, "trimMergeJsonData");
    Json all = localJsonData_.is_object() ? localJsonData_ : Json::object();
    if (serviceJsonData_ && serviceJsonData_->is_object())
        for (auto it = serviceJsonData_->begin(); it != serviceJsonData_->end(); ++it) all[it.key()] = it.value();

    Json merged = Json::object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string& key = it.key();
        merged[key] = it.value();
        if (!it.value().is_string()) continue;
        // The trimmed text is used for conversion only; strings under other prefixes keep their
        // spaces.
        const std::string text = QKTools::trim(it.value().get<std::string>());
        const std::string prefix = key.size() >= 2 ? key.substr(0, 2) : "";
        bool ok = true;
        if (prefix == "i_") {
            auto v = QKTools::parseInteger(text);
            // The range is checked before the cast so that a large number is dropped and not
            // wrapped: "2147483647" is kept, "2147483648" is removed.
            ok = v && *v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max();
            if (ok) merged[key] = static_cast<int32_t>(*v);
        } else if (prefix == "t_" || prefix == "o_") {
            Json j;
            ok = kestle::parseJson(text, j);
            if (ok) merged[key] = std::move(j);
        }
        if (!ok) {
            QKLog::logWarning(TAG, "conversion fail: key:" + key + " value:" + text);
            merged.erase(key);
        }
    }
    mergeJsonData_ = std::move(merged);
}

// Dispatches no event, so QKConfig sees the new defaults at its next merge.
void QKCop::localJsonData(Json data) {
    localJsonData_ = data.is_object() ? std::move(data) : Json::object();
    trimMergeJsonData();
}

// The order matters: listeners to the first event can still read the old data, and listeners to
// the second find the merge finished.
void QKCop::serviceJsonData(Json data) {
    auto& bus = Event::QKSDKEventDispatcher::getInstance();
    bus.dispatchEvent(EVENT_WILL_CHANGE);
    serviceJsonData_ = std::move(data);
    trimMergeJsonData();
    QKLog::logInfo(TAG, "cop_did_change");
    bus.dispatchEvent(EVENT_DID_CHANGE);
}

// A one-way latch: once true, passing false does not reset it, and passing true again does not run
// the callbacks twice.
void QKCop::trimedCop(bool on) {
    if (!on || trimedCop_) {
        trimedCop_ = trimedCop_ || on;
        return;
    }
    trimedCop_ = true;
    // Callbacks may queue more callbacks; those are answered at once now.
    auto waiting = std::move(callbackList);
    callbackList.clear();
    // The text is taken once, so all waiting callbacks get the same snapshot even if one of them
    // changes the data.
    const std::string merged = mergeJsonData_.dump();
    for (auto& cb : waiting)
        if (cb) cb(merged);
}

std::optional<QKCop::Json> QKCop::GetJsonData(const std::string& key) {
    const Json* m = QKTools::GetJsonData(Instance().mergeJsonData_, key);
    return m ? std::optional<Json>(*m) : std::nullopt;
}
std::optional<std::string> QKCop::getStringValue(const std::string& key) {
    return QKTools::getStringValue(Instance().mergeJsonData_, key);
}
bool QKCop::getBoolValue(const std::string& key, bool def) {
    return QKTools::getBoolValue(Instance().mergeJsonData_, key, def);
}
int32_t QKCop::getIntValue(const std::string& key, int32_t def) {
    return QKTools::getIntValue(Instance().mergeJsonData_, key, def);
}
int64_t QKCop::getLongValue(const std::string& key, int64_t def) {
    return QKTools::getLongValue(Instance().mergeJsonData_, key, def);
}

std::string QKCop::localJsonString() { return Instance().localJsonData_.dump(); }
std::string QKCop::serviceJsonString() {
    auto& s = Instance().serviceJsonData_;
    return s ? s->dump() : "{}";
}
std::string QKCop::mergeJsonString() { return Instance().mergeJsonData_.dump(); }

// These three values are read from QKConfig at each call, so a request made after the
// configuration was replaced uses the new ones.
std::string QKCop::copGameId() { return QKConfig::getStringValue("s_prj_id", ""); }
std::string QKCop::copVersion() { return QKConfig::getStringValue("s_sdk_cop_version", ""); }
std::string QKCop::copChannelId() { return QKConfig::getStringValue("s_sdk_cop_channel_id", ""); }

// The callback runs before this returns if the latch is set; otherwise it waits for
// trimedCop(true).
void QKCop::getTrimCopString(TrimCallback callback) {
    auto& self = Instance();
    if (self.trimedCop_) {
        if (callback) callback(self.mergeJsonData_.dump());
    } else {
        self.callbackList.push_back(std::move(callback));
    }
}

void QKCop::startWork() {
    QKLog::logInfo(TAG, "QKCop startWork");
    auto close = QKConfig::GetJsonData("s_common_close_cop");
    // Only a JSON boolean true closes the service; the text "true" does not. No request or retry
    // follows, and waiting callbacks get the data merged so far.
    if (close && close->is_boolean() && close->get<bool>()) {
        QKLog::logInfo(TAG, "service cop is unavailable!");
        Instance().trimedCop(true);
        return;
    }
    Instance().request();
}

QKCop::Request QKCop::buildRequest() {
    using Tools::QKStorageManager;
    Request r;
    r.url = QKConfig::getStringValue("s_sdk_cop_addr", QKServiceHosts::copAddress());
    r.params = {{"platform", "1"},
                {"gameid", copGameId()},
                {"version", copVersion()},
                {"qudao", copChannelId()},
                {"uid", Tools::QKUserDevice::uuid()}};

    if (QKStorageManager::getStorage("isCopDebugOpen", "") == "true") {
        QKLog::logError(TAG, "cop调试已打开");
        // A trailing slash is dropped with the match: "x/getdatav8/" and "x/getdatav8" both become
        // "x/getdatadebugv8".
        const bool slash = !r.url.empty() && r.url.back() == '/';
        const std::string from = slash ? "getdatav8/" : "getdatav8";
        for (size_t at = r.url.find(from); at != std::string::npos; at = r.url.find(from, at)) {
            r.url.replace(at, from.size(), "getdatadebugv8");
            // Continues behind the inserted text, so it is not searched again.
            at += std::string("getdatadebugv8").size();
        }
        r.params.emplace_back("carrierid", QKStorageManager::getStorage("copDebugProviderId", "0"));
        r.params.emplace_back("zoneid", QKStorageManager::getStorage("copDebugCityId", "0"));
        auto templateId = QKStorageManager::getStorage("copDebugTemplateId", "");
        if (!templateId.empty()) r.params.emplace_back("templateId", templateId);
    }
    return r;
}

namespace {
// No failMsg means success, and no body means that no answer arrived. The hook may be unset.
void report(const std::optional<std::string>& body, const std::optional<std::string>& failMsg) {
    if (QKSdkHooks::reportCopResultWithFailMsg) QKSdkHooks::reportCopResultWithFailMsg(body, failMsg);
}
} // namespace

void QKCop::request() {
    auto req = buildRequest();
    Tools::QKHttp::GetString(
        req.url, req.params,
        [](const std::string& body) {
            auto& self = Instance();
            QKLog::logInfo(TAG, "requestServiceCop:" + body);
            Json answer;
            if (!kestle::parseJson(body, answer) || !answer.is_object()) {
                // Not a configuration at all: handled like a failed request, so start-up
                // goes on with the defaults and the request is tried again later.
                self.onFailure("answer is not a JSON object", body);
                return;
            }
            auto code = answer.find("code");
            // A refusal by the service keeps the earlier service data and, unlike onFailure,
            // schedules no retry.
            if (code != answer.end() && code->is_number_integer() && code->get<int64_t>() == -1) {
                std::string mess = QKTools::getStringValue(answer, "mess", "code == -1");
                QKLog::logError(TAG, "requestServiceCop:" + mess);
                report(body, mess);
                self.trimedCop(true);
                return;
            }
            // Must come before trimedCop(true), otherwise the waiting callbacks would get the data
            // from before this answer.
            self.serviceJsonData(std::move(answer));
            report(body, std::nullopt);
            self.trimedCop(true);
        },
        [](const std::string& error) { Instance().onFailure(error, std::nullopt); });
}

// Releases the waiting callbacks before scheduling the retry, so they do not wait for it. If a
// retry succeeds, its data is announced through the events; callbacks already released are not
// called again.
void QKCop::onFailure(const std::string& error, const std::optional<std::string>& body) {
    QKLog::logError(TAG, "requestServiceCop:" + error);
    report(body, error);
    trimedCop(true);
    Tools::QKTimer::callLater(retryDelaySeconds, [] { Instance().request(); });
}

} // namespace QKSDK::Base
