// Server-time check.
#include "qksdk/Modules/QKModuleDefault.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Modules::QKModuleDefault {

using Tools::QKLog;
using Json = nlohmann::ordered_json;

void QKModuleDefault::OnInitModule() {
    QKLog::logInfo(TAG, "OnInitModule");
    // The listener holds only a weak reference, so the registration does not extend the module's
    // life.
    Event::QKSDKEventDispatcher::getInstance().addEventListener(
        CMD_CHECK_TIME_CHANGE, Event::QKEvent::PRIORITY_ONE, Event::QKEvent::makeCallBack([weak = weak_from_this()](Event::QKEvent& e) {
            auto self = std::static_pointer_cast<QKModuleDefault>(weak.lock());
            if (!self) return; // the module is gone; the bus outlives it
            e.stopDispatch();
            self->CheckTimeChange([](Json result) { Base::QKModuleHost::send(CMD_CHECK_TIME_CHANGE_RESULT, result, true); });
        }));
}

void QKModuleDefault::CheckTimeChange(std::function<void(Json)> callback) {
    const int64_t limit =
        Base::QKConfig::getLongValue("i_sdk_common_device_server_time_deference_limit", DEFAULT_LIMIT_MS);
    // Starts out as the answer of a failed check. The early exit and the HTTP error path send it
    // unchanged, with "serverTime" as the text "0"; only a comparable time sets "bCheck".
    Json result = {{"bChange", false}, {"serverTime", "0"}, {"timeDeferenceLimit", limit}, {"bCheck", false}};

    // An empty networkReachable function counts as no network, which also avoids calling it.
    if (!networkReachable || !networkReachable()) {
        QKLog::logError(TAG, "无网络，无法获取服务器时间");
        callback(result);
        return;
    }
    std::string address = Base::QKConfig::getStringValue("s_sdk_common_server_time_address", "");
    if (address.empty()) address = Base::QKServiceHosts::serverTimeAddress();
    QKLog::logInfo(TAG, "serverTimeAddress:" + address);

    Tools::QKHttp::GetString(
        address,
        [result, limit, callback](const std::string& body) mutable {
            QKLog::logInfo(TAG, "serverTimeStr:" + body);
            std::string t = body;
            // For example "1700000000" becomes "1700000000000", the 13 digits that the comparison
            // below requires. Texts of other lengths are left as they are.
            if (t.size() == 10) t += "000"; // seconds become milliseconds
            auto s = Tools::QKTools::parseInteger(t);
            if (!s) {
                QKLog::logError(TAG, "转换服务器时间字符串错误:");
            } else if (*s != 0 && t.size() == 13) {
                const int64_t now = Tools::QKTools::GetTimeStamp();
                QKLog::logInfo(TAG, "curTimeMillis:" + std::to_string(now));
                // The distance is taken in both directions, so a device clock that is ahead and
                // one that is behind are treated alike.
                const int64_t d = now > *s ? now - *s : *s - now;
                QKLog::logInfo(TAG, "positiveDeference:" + std::to_string(d));
                // The limit itself is still allowed: with the default of 300000 ms, a distance of
                // 300000 gives false and 300001 gives true.
                result["bChange"] = d > limit;
                result["bCheck"] = true;
            } else {
                QKLog::logError(TAG, "服务器时间无法比较:" + t);
            }
            // Set even when the text could not be read: a body "oops" goes back as "serverTime"
            // with "bCheck" false. A receiver has to look at "bCheck" before using the time.
            result["serverTime"] = t;
            callback(result);
        },
        [result, callback](const std::string& error) {
            QKLog::logError(TAG, "CheckTimeChange:error:" + error);
            callback(result);
        });
}

} // namespace QKSDK::Modules::QKModuleDefault
