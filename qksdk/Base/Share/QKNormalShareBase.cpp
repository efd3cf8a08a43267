// Share reward report, share result query, the persisted share flag and the
// online-time rule.
#include "qksdk/Base/Share/QKNormalShareBase.h"

#include "qksdk/Base/QKCmd.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Tools/QKEncipher.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"

#include <exception>
#include <utility>

namespace QKSDK::Base::Share {

using Json = nlohmann::ordered_json;
using Tools::QKHttp;
using Tools::QKLog;
using Tools::QKTools;

namespace {

// Runs a caller's callback, if any. What it throws is logged and goes no further: the
// request has already decided its outcome, and the other callback must not run too.
template <class F, class... A>
void deliver(const char* what, const F& callback, A&&... args) {
    // An absent callback is skipped, which is what lets ApplyOnlineTimeRule pass nullptr for both
    // of its callbacks.
    if (!callback) return;
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& ex) {
        QKLog::logError(QKNormalShareBase::TAG, std::string(what) + " callback failed: " + ex.what());
    } catch (...) {
        QKLog::logError(QKNormalShareBase::TAG, std::string(what) + " callback failed");
    }
}

const char* const kReport = "ReportShareReward";
const char* const kQuery = "QueryShareResultRequest";

// The answer as JSON; an answer that is not JSON is logged and failed with
// `prefix` + the answer, and gives none.
std::optional<Json> parseAnswer(const char* what, const std::string& answer, const std::string& prefix,
                                const QKNormalShareBase::TextCallback& fail) {
    // With exceptions switched off, parse marks bad input as discarded instead of throwing, so it
    // can be turned into an ordinary failure.
    Json j = Json::parse(answer, nullptr, false);
    if (!j.is_discarded()) return j;
    QKLog::logError(QKNormalShareBase::TAG, std::string(what) + ": " + prefix + answer);
    // `fail` has run by the time nullopt is returned, so the calling code must just stop; calling
    // it again would give one request two outcomes.
    deliver(what, fail, prefix + answer);
    return std::nullopt;
}

// The service address of `path`; a base address that makes no absolute URL is logged
// and failed with `prefix` (QKHttp would drop such a request without a word).
std::optional<std::string> serviceAddress(const char* what, const std::string& base, const std::string& path,
                                          const std::string& prefix, const QKNormalShareBase::TextCallback& fail) {
    std::string url = base + path;
    if (QKHttp::isAbsoluteUrl(url)) return url;
    QKLog::logError(QKNormalShareBase::TAG, std::string(what) + ": " + QKNormalShareBase::BAD_ADDRESS + " " + url);
    deliver(what, fail, prefix + QKNormalShareBase::BAD_ADDRESS);
    return std::nullopt;
}

} // namespace

// The listener calls a pure virtual, so the event must not be posted before the subclass is
// constructed. It captures a bare `this` and relies on subscription_ ending with the object.
QKNormalShareBase::QKNormalShareBase() {
    subscription_.add(QKCmd::CMD_SDK_COMMONEVENT_ID_POST, Event::QKEvent::PRIORITY_ONE,
                      [this](Event::QKEvent& e) { OnCmdPostEventId(e); });
    ApplyOnlineTimeRule();
}

QKNormalShareBase::~QKNormalShareBase() {
    // Ends the loop together with the object; the weak alive_ check inside the tick covers a tick
    // that still comes afterwards.
    if (onlineTimer_) onlineTimer_->stop();
}

// Looked up for each request, so a changed setting takes effect with the next one.
std::string QKNormalShareBase::baseAddress() { return QKConfig::getStringValue(HOST_KEY, QKServiceHosts::commonHost); }

// ---- persisted flag -------------------------------------------------------------------

bool QKNormalShareBase::shareRecord() {
    // Storage is read while the cached text is empty; a "1" or "0" found there is kept and later
    // calls use the cache.
    if (_shareRecord.empty()) _shareRecord = Tools::QKStorageManager::getStorage(RECORD_KEY, "");
    return _shareRecord == "1";
}

void QKNormalShareBase::shareRecord(bool value) {
    // Cache and storage are written together, so the getter sees the new value without reading
    // storage again.
    _shareRecord = value ? "1" : "0";
    Tools::QKStorageManager::setStorage(RECORD_KEY, _shareRecord);
}

// ---- requests -------------------------------------------------------------------------

void QKNormalShareBase::ReportShareReward(const std::string& openId, const std::string& currentOpenId,
                                          const std::string& channelId, const std::string& appId,
                                          BoolCallback success, TextCallback fail) {
    const Json report = {{"openId", openId}, {"currentOpenId", currentOpenId}, {"channelId", channelId}, {"appId", appId}};
    // Ids come from the channel; a stray invalid UTF-8 byte is replaced, not thrown on.
    const std::string text = report.dump(-1, ' ', false, Json::error_handler_t::replace);
    const Json body = {{"data", Tools::QKEncipher::Aes128CBCEncrypt(text)}};
    const auto url = serviceAddress(kReport, baseAddress(), REPORT_PATH, REPORT_SEND_FAIL, fail);
    if (!url) return;
    // The handlers hold copies of the callbacks and not `this`, so the answer may arrive after the
    // share object is gone.
    QKHttp::PostJson(
        *url, body.dump(),
        [success, fail](const std::string& answer) {
            // A readable answer goes to `success` even when the service refused: code 0 gives
            // true, while another code, or none (-1), gives false. `fail` is kept for sending and
            // parsing errors.
            if (const auto j = parseAnswer(kReport, answer, REPORT_PARSE_FAIL, fail))
                deliver(kReport, success, QKTools::getIntValue(*j, "code", -1) == 0);
        },
        [fail](const std::string& error) { deliver(kReport, fail, REPORT_SEND_FAIL + error); });
}

void QKNormalShareBase::QueryShareResultRequest(QKNormalShareQueryType type, const std::string& openId,
                                                const std::string& channelId, const std::string& appId,
                                                IntCallback success, TextCallback fail) {
    const int64_t now = QKTools::GetTimeStamp();
    const int64_t coolDown = QKConfig::getLongValue(QUERY_CD_KEY, 0);
    // Only `One` queries can be refused, and a _queryTime of 0 means none was made yet. With a
    // cool-down of 5000 and the last query at 100000, one at 103000 is busy (3000 < 5000) and one
    // at 105000 goes out. A refused query leaves _queryTime alone, so repeated tries do not
    // prolong the wait.
    if (type == QKNormalShareQueryType::One && _queryTime > 0 && now - _queryTime < coolDown) {
        deliver(kQuery, fail, QUERY_BUSY);
        return;
    }
    // Stamped for both query types when the query is made, not when its answer comes, so the
    // cool-down also covers a query still on its way.
    _queryTime = now;
    const auto url = serviceAddress(kQuery, baseAddress(), QUERY_PATH, QUERY_SEND_FAIL, fail);
    if (!url) return;
    // QKHttp percent-encodes the keys and values.
    QKHttp::GetString(
        *url, {{"openId", openId}, {"channelId", channelId}, {"appId", appId}},
        [success, fail](const std::string& answer) {
            const auto j = parseAnswer(kQuery, answer, QUERY_PARSE_FAIL, fail);
            if (!j) return;
            // Unlike the reward report, a code other than 0 is a failure here, and the service's
            // "msg" is added to the text.
            if (QKTools::getIntValue(*j, "code", -1) != 0) {
                deliver(kQuery, fail, QUERY_RESULT_FAIL + QKTools::getStringValue(*j, "msg", ""));
                return;
            }
            // `data` points into *j and is used only while j lives. An answer without "data" still
            // succeeds, with a count of 0.
            const Json* data = QKTools::GetJsonData(*j, "data");
            deliver(kQuery, success, data ? QKTools::getIntValue(*data, "count", 0) : 0);
        },
        [fail](const std::string& error) { deliver(kQuery, fail, QUERY_SEND_FAIL + error); });
}

// ---- online-time rule -----------------------------------------------------------------

void QKNormalShareBase::ApplyOnlineTimeRule() {
    const auto rule = QKConfig::GetJsonData(RULE_KEY);
    const int64_t ruleMs = rule ? QKTools::getLongValue(*rule, "onlineTime", 0) : 0;
    // Returning before onlineRuleStarted_ is set keeps a later call possible, once the player has
    // been marked.
    if (ruleMs <= 0 || !shareEffectiveUser()) return;
    if (onlineRuleStarted_) return;
    // Not cleared again, so even after the report has been sent this object starts no second loop.
    onlineRuleStarted_ = true;
    QKLog::logInfo(TAG, "online-time rule started: " + std::to_string(ruleMs) + " ms");
    // ruleMs is copied into the tick, so a later change of the configuration does not affect a
    // running loop.
    onlineTimer_ = Tools::QKTimer::callLoop(
        ONLINE_TICK_SECONDS, [this, alive = std::weak_ptr<int>(alive_), ruleMs](Tools::QKTimer& timer) {
            // Must come before any use of `this`, which may already be destroyed when alive_ has
            // expired.
            if (alive.expired()) {
                timer.stop();
                return;
            }
            // Counts a fixed 10000 per tick, not measured time, so the report waits for the first
            // tick at or past the rule: with 25000 the count goes 10000, 20000, 30000 and the
            // third tick sends it.
            onlineTime += ONLINE_TICK_MS;
            if (onlineTime < ruleMs) return;
            // Stopped before reporting, so the rule sends one report whatever its outcome.
            timer.stop();
            // The ids are read now, not when the loop started, so a subclass may fill them in
            // while the time is being counted.
            ReportShareReward(mOpenId, mCurrentOpenId, QKConfig::getStringValue(CHANNEL_ID_KEY, ""), GetAppId(),
                              nullptr, nullptr);
        });
}

} // namespace QKSDK::Base::Share
