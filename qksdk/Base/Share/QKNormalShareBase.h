// QKNormalShareBase: the server side of a channel's share feature. A channel module
// derives it and implements the channel side (its share dialog, the launch query, its
// result queries); the base reports a share reward to the common service, asks it how
// many of a player's shares succeeded, keeps the persisted "share recorded" flag and
// runs the online-time rule.
//
//   class MyChannelShare : public QKNormalShareBase { ... };    // fills mOpenId, _host
//   ReportShareReward(newPlayer, sharer, channelId, GetAppId(),
//                     [](bool ok) {...}, [](const std::string& why) {...});
//
// Requests (base address: setting "s_sys_base_request_host"):
//   POST "/subscribe/uploadUserShare" {"data": QKEncipher::Aes128CBCEncrypt(<json>)},
//        <json> = {"openId", "currentOpenId", "channelId", "appId"}; answer {"code": 0}.
//        The encipherment is the service's wire format, not protection: the key is the
//        last 16 characters of the message itself.
//   GET  "/subscribe/queryshareinfo?openId=&channelId=&appId=" (percent-encoded);
//        answer {"code": 0, "msg", "data": {"count"}}.
// Each request ends in exactly one of its callbacks (either may be absent); an answer
// that is not JSON is a failure; a callback that throws is logged and never turns into
// the other callback.
//
// Online-time rule: when "o_sdk_normal_share_success_rule".onlineTime (ms) is above 0
// and the player is marked an effective share user, a 10 s loop counts online time and
// sends one report (no callbacks) once it reaches the rule. The constructor applies the
// rule, before a subclass can have marked anyone, so from there the loop never starts;
// a subclass that marks the player later may call ApplyOnlineTimeRule() itself.
//
// Main thread only. Listeners and the loop end with the object.
#pragma once
#include "qksdk/Base/Share/QKNormalShareHostProtocol.h"
#include "qksdk/Base/Share/QKNormalShareParamBase.h"
#include "qksdk/Base/Share/QKNormalShareQueryType.h"
#include "qksdk/Event/QKEvent.h"
#include "qksdk/Event/QKEventSubscription.h"
#include "qksdk/Tools/QKTimer.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QKSDK::Base::Share {

class QKNormalShareBase {
public:
    static inline const std::string TAG = "Base/Share/QKNormalShareBase";
    static inline const std::string RECORD_KEY = "qk_normal_share_record";
    static inline const std::string REPORT_PATH = "/subscribe/uploadUserShare";
    static inline const std::string QUERY_PATH = "/subscribe/queryshareinfo";
    static inline const std::string HOST_KEY = "s_sys_base_request_host";
    static inline const std::string RULE_KEY = "o_sdk_normal_share_success_rule";
    static inline const std::string QUERY_CD_KEY = "n_sdk_normal_share_query_cd";
    static inline const std::string CHANNEL_ID_KEY = "s_sdk_cop_channel_id";
    static constexpr float ONLINE_TICK_SECONDS = 10.0f;
    static constexpr int64_t ONLINE_TICK_MS = 10000;

    // Failure texts. The report's parse failure has a full-width colon, the query's a
    // plain one; callers match on them.
    static inline const std::string REPORT_PARSE_FAIL = "服务端结果解析失败：";
    static inline const std::string REPORT_SEND_FAIL = "服务端上报失败：";
    static inline const std::string QUERY_BUSY = "查询中";
    static inline const std::string QUERY_RESULT_FAIL = "服务端结果失败:";
    static inline const std::string QUERY_PARSE_FAIL = "服务端结果解析失败:";
    static inline const std::string QUERY_SEND_FAIL = "服务端查询失败：";
    static inline const std::string BAD_ADDRESS = "invalid address";

    using BoolCallback = std::function<void(bool)>;
    using IntCallback = std::function<void(int)>;
    using TextCallback = std::function<void(const std::string&)>;

    QKNormalShareBase(const QKNormalShareBase&) = delete;
    QKNormalShareBase& operator=(const QKNormalShareBase&) = delete;
    virtual ~QKNormalShareBase();

    // ---- the channel side -----------------------------------------------------------
    virtual void OnItemInit() = 0;
    // "/sdk/commonEventIdPost": e.param()["commonEventId"] is the statistic just posted.
    virtual void OnCmdPostEventId(Event::QKEvent& e) = 0;
    virtual std::string GetAppId() = 0;
    virtual void ShareAppMessage(const QKNormalShareParamBase& param, IntCallback success, TextCallback fail) = 0;
    virtual void OnShareAppMessage(std::any callback) = 0;
    virtual void QueryShareResult(QKNormalShareQueryType type, IntCallback success, TextCallback fail) = 0;

    // Online time counted by the rule so far (ms).
    int64_t onlineTimeMs() const { return onlineTime; }

protected:
    // Registers the "/sdk/commonEventIdPost" listener, then applies the online-time rule.
    QKNormalShareBase();

    // Persisted under RECORD_KEY as "1" / "0"; read from storage on first use.
    bool shareRecord();
    void shareRecord(bool value);
    // Memory only.
    bool shareEffectiveUser() const { return _shareEffectiveUser == "1"; }
    void shareEffectiveUser(bool value) { _shareEffectiveUser = value ? "1" : "0"; }

    void ReportShareReward(const std::string& openId, const std::string& currentOpenId, const std::string& channelId,
                           const std::string& appId, BoolCallback success, TextCallback fail);
    void QueryShareResultRequest(QKNormalShareQueryType type, const std::string& openId, const std::string& channelId,
                                 const std::string& appId, IntCallback success, TextCallback fail);

    // Starts the online-time loop when the rule is on and the player is an effective
    // share user. At most one loop per object, whoever calls.
    void ApplyOnlineTimeRule();

    std::string mOpenId;
    std::string mCurrentOpenId;
    int64_t onlineTime = 0;
    std::weak_ptr<QKNormalShareHostProtocol> _host;
    int64_t _queryTime = 0;
    std::string _shareRecord;
    std::string _shareEffectiveUser;

private:
    static std::string baseAddress();

    Event::QKEventSubscription subscription_;
    std::optional<Tools::QKTimer> onlineTimer_;
    bool onlineRuleStarted_ = false;
    // The loop's ticks hold this weakly and stop once the object is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace QKSDK::Base::Share
