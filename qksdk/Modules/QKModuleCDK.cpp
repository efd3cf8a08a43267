// Gift-code redemption.
#include "qksdk/Modules/QKModuleCDK.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKLogMask.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include "platform/kestle/JsonRead.h"

namespace QKSDK::Modules::QKModuleCDK {

using Tools::QKError;
using Tools::QKLog;
using Tools::QKTools;
using Json = nlohmann::ordered_json;

std::string QKModuleCDK::mask(const std::string& s) {
    // Up to six characters the kept ends would show most of the text. Seven is the shortest partly
    // shown: "abcdefg" becomes "ab***fg".
    if (s.size() <= 6) return "***";
    return s.substr(0, 2) + "***" + s.substr(s.size() - 2);
}

void QKModuleCDK::OnInitModule() {
    // The listener holds a weak reference, so being registered does not keep the module alive; the
    // pointer locked inside does so for the length of the call.
    Event::QKSDKEventDispatcher::getInstance().addEventListener(
        CMD_USE_CDKEY, Event::QKEvent::PRIORITY_ONE, Event::QKEvent::makeCallBack([weak = weak_from_this()](Event::QKEvent& e) {
            auto self = std::static_pointer_cast<QKModuleCDK>(weak.lock());
            if (!self) return; // the module is gone; the bus outlives it
            e.stopDispatch();
            self->requestUseCdk(e.param(), &QKModuleCDK::reply);
        }));
}

namespace {
// A string is returned as it is, since dump() would put quotes around it. Other simple values use
// their JSON form: 7 gives "7" and null gives "null".
std::string textOf(const Json& data) {
    if (data.is_string()) return data.get<std::string>();
    if (data.is_object() || data.is_array()) return QKModuleCDK::JSON_PLACEHOLDER;
    return data.dump();
}
} // namespace

void QKModuleCDK::requestUseCdk(const Json& jsonData, Action action) {
    // A configured address wins over the built-in one.
    std::string address = Base::QKConfig::getStringValue("s_sdk_cdk_url", "");
    if (address.empty()) address = Base::QKServiceHosts::cdkAddress();
    const std::string gameId = Base::QKConfig::getStringValue("s_prj_id", "");
    // A payload that is not an object is treated as an empty one, so it ends in the CONFIG_ERROR
    // branch below for want of a user id.
    const Json payload = jsonData.is_object() ? jsonData : Json::object();
    const std::string userId = QKTools::getStringValue(payload, "userId", "");
    const std::string cdkStr = QKTools::getStringValue(payload, "cdkStr", "");
    const std::string gameVersion = QKTools::getStringValue(payload, "gameVersion", "");

    // gameVersion is left out of this test and may be sent empty. The action runs before this
    // method returns here, but from the HTTP callbacks otherwise.
    if (address.empty() || gameId.empty() || userId.empty() || cdkStr.empty()) {
        action(QKError(0, CONFIG_ERROR, ""), std::nullopt);
        return;
    }
    QKLog::logInfo(TAG, "requestUseCdk userId:" + mask(userId) + " cdkStr:" + mask(cdkStr));
    Tools::QKHttp::Params params = {{"gameVersion", gameVersion}, {"userId", userId},
                                    {"cdkStr", cdkStr},           {"gameId", gameId},
                                    {"channelId", Base::QKCop::copChannelId()}, {"platform", "h5"}};
    Tools::QKHttp::GetString(
        address, params,
        [action](const std::string& body) {
            QKLog::logInfo(TAG, "requestUseCdk success");
            Json j;
            if (!kestle::parseJson(body, j) || !j.is_object()) {
                // Not a JSON object: there is no "data" to hand on.
                QKLog::logError(TAG, "requestUseCdk: unreadable answer");
                action(QKError(0, NO_RESULT, ""), std::nullopt);
                return;
            }
            const auto codeIt = j.find("code");
            // Only a text code is accepted: a numeric {"code": 1} is read as "0" and takes the
            // failure path.
            const std::string code = (codeIt != j.end() && codeIt->is_string()) ? codeIt->get<std::string>() : "0";
            const auto dataIt = j.find("data");
            // The member has to exist, but its value may be null: {"code": "1", "data": null}
            // succeeds, while {"code": "1"} alone fails with NO_RESULT.
            if (dataIt != j.end() && code == "1") {
                action(std::nullopt, *dataIt);
                return;
            }
            // On failure "data" is taken as the reason, so a text there becomes the message the
            // game gets.
            action(QKError(0, dataIt == j.end() ? NO_RESULT : textOf(*dataIt), ""), std::nullopt);
        },
        [action](const std::string& error) {
            QKLog::logInfo(TAG, "requestUseCdk fail");
            action(QKError(0, error, ""), std::nullopt);
        });
}

void QKModuleCDK::reply(const std::optional<QKError>& error, const std::optional<Json>& data) {
    // The service's data may echo the code and the user id: masked like every SDK log.
    QKLog::logInfo(TAG, std::string("isLogin:") + (error ? "false" : "true") + ":" +
                            (data ? Base::QKLogMask::maskJson(*data).dump() : ""));
    Json r;
    if (!error) {
        r["code"] = 1;
        r["message"] = SUCCESS_MESSAGE;
        // Json() is null, so a success reply carries a "data" member even when there is nothing to
        // hand on.
        r["data"] = data ? *data : Json();
    } else {
        r["code"] = 0;
        r["message"] = error->errMsg().value_or("");
    }
    Base::QKModuleHost::send(CMD_USE_CDKEY, r, true);
}

} // namespace QKSDK::Modules::QKModuleCDK
