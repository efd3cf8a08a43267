// The statistics manager: record building, level and online-time bookkeeping, upload.
#include "qksdk/Statis/QKStatisManager.h"

#include "platform/kestle/Clock.h"
#include "platform/kestle/net/HttpClient.h"
#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKSdkHooks.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Statis/QKStatisStorage.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/Tools/QKUserDevice.h"

#include <nlohmann/json.hpp>

#include <set>

namespace QKSDK::Statis {

using Base::QKChannelInfo;
using Base::QKConfig;
using Base::QKCop;
using Event::QKEvent;
using Event::QKSDKEventDispatcher;
using Tools::QKHttp;
using Tools::QKLog;
using Tools::QKStorageManager;
using Tools::QKTimer;
using Tools::QKTools;
using T = QKStatisReportType;

namespace {

// Turns game events into JSON records, queues them and sends the queue in batches. The public
// report methods end in postTallisorWithType, which merges game and SDK values by slot, or go
// straight to queueRecord. Timers, pause and start-up call tryUploadToServer, and onUploadDone
// then removes the batch from storage or frees it for another try. Level start times and the
// foreground start are shared by the record builder and the pause and resume handlers. Settings
// must be read before the first record is built, since records copy the user id and version from
// them.
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";
const std::string kNotStarted = "QKStatisManager 未开启";

// The cast cuts towards zero, so 59.9 seconds count as 59; the result is negative when the clock
// was set back.
int64_t wholeSecondsBetween(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

// The first `n` characters of UTF-8 text (never a cut inside a character).
std::string utf8Prefix(const std::string& s, std::size_t n) {
    // The lead byte gives the character's length, and a stray byte counts as one character. "关卡1"
    // has 7 bytes (3+3+1), so n = 2 returns the first 6. The min keeps a character cut off at the
    // end of the text from running past it.
    std::size_t i = 0, chars = 0;
    while (i < s.size() && chars < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        i = std::min(s.size(), i + len);
        ++chars;
    }
    return s.substr(0, i);
}

// Game texts may hold bytes that are not UTF-8; they must not stop the record.
std::string dumpJson(const nlohmann::ordered_json& j) {
    // The library's default error handler throws on invalid UTF-8; this one puts a replacement
    // character in its place.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

QKStatisManager::QKStatisManager() : isGameShowDate(kestle::Clock::nowUtc()) {}

// The token goes first, so a callback that still arrives finds it expired and leaves the object
// alone.
QKStatisManager::~QKStatisManager() {
    alive_.reset();
    if (timer) timer->stop();
    if (onlineTimer_) onlineTimer_->stop();
}

void QKStatisManager::Init() {
    QKLog::logInfo(TAG, "QKStatisManager Init");
    // Taken once per run: the start record and each online-time record carry this same text, which
    // ties them together.
    gameStartTimeFormattedStr = QKTools::GetTime(kTimeFormat);

    // The bus handlers capture this, so they check the weak token before touching it.
    std::weak_ptr<int> w = alive_;
    auto& bus = QKSDKEventDispatcher::getInstance();
    bus.addEventListener(QKCop::EVENT_DID_CHANGE, QKEvent::PRIORITY_TWO, QKEvent::makeCallBack([w, this](QKEvent&) {
                             if (w.lock()) trimSetting();
                         }));
    bus.addEventListener("/sdk/onGameResume", QKEvent::PRIORITY_TWO, QKEvent::makeCallBack([w, this](QKEvent&) {
                             if (w.lock()) onGameResume();
                         }));
    bus.addEventListener("/sdk/onGamePause", QKEvent::PRIORITY_TWO, QKEvent::makeCallBack([w, this](QKEvent&) {
                             if (w.lock()) onGamePause();
                         }));

    // The configuration records report through these seams (they sit below this layer).
    Base::QKSdkHooks::reportCopResultWithFailMsg = [](const std::optional<std::string>& cop,
                                                      const std::optional<std::string>& fail) {
        // Looks the instance up at call time rather than capturing it, so the hook needs no token.
        Instance().reportCopResultWithFailMsg(cop, fail);
    };
    Base::QKSdkHooks::postStatisTypeNameData = [](const std::vector<std::string>& data) {
        Instance().postStatisTypeNameData(data);
    };

    // Must come before the start record, which needs the user id, the SDK version and the on/off
    // switch read here.
    trimSetting();
    postTallisorWithType(T::startGame, {gameStartTimeFormattedStr});
    tryUploadToServer();
    startTimeReportTimer();
}

void QKStatisManager::startWork() {
    auto& self = Instance();
    QKLog::logInfo(TAG, std::string("QKStatisManager startWork:") + (self.isStartStatis ? "True" : "False"));
}

void QKStatisManager::resetForTests() {
    uploadGate = nullptr;
    // The hooks go before the instance, because a call through one of them would create a new
    // manager.
    Base::QKSdkHooks::reportCopResultWithFailMsg = nullptr;
    Base::QKSdkHooks::postStatisTypeNameData = nullptr;
    ResetInstanceForTests();
    QKStatisStorage::ResetInstanceForTests();
    QKStatisStorage::minWriteIntervalSeconds = QKStatisStorage::DEFAULT_MIN_WRITE_INTERVAL;
    QKStatisStorage::journalFromBytes = QKStatisStorage::DEFAULT_JOURNAL_FROM;
}

// ---- settings -------------------------------------------------------------------------

void QKStatisManager::trimSetting() {
    userId = Tools::QKUserDevice::uuid();
    isStartStatis = QKConfig::getIntValue("i_sdk_tallisor_mode", 0) != 0;
    statisAppid = QKConfig::getStringValue("s_prj_id", "");
    qksdkVersion = QKConfig::getStringValue("s_sdk_version", "");
    accountAddr = QKConfig::getStringValue("s_sdk_tallisor_url", DEFAULT_STATISTICS_ADDREES());

    const std::string testOpen = QKStorageManager::getStorage("isTestStatisticsOpen", "false");
    // Test mode overrides the user id, address and app id read above, so it has to come after
    // them.
    if (testOpen == "true") {
        userId = QKStorageManager::getStorage("testUserId", DEFAULT_TEST_USER_ID);
        accountAddr = DEFAULT_TEST_STATISTICS_ADDREES();
        statisAppid = DEFAULT_TEST_STATISTICS_ID;
        QKLog::logInfo(TAG, "isTestStatisticsOpen:" + testOpen);
        QKLog::logInfo(TAG, "userId:" + maskId(userId));
        QKLog::logInfo(TAG, "accountAddr:" + accountAddr);
        QKLog::logInfo(TAG, "statisAppid:" + statisAppid);
    }

    isTallisorEncrypt = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel)->isSupportTallisorEncrypt;
    // A smaller cap takes effect at once and drops the oldest queued records.
    QKStatisStorage::setCap(QKConfig::getIntValue(QUEUE_CAP_KEY, QKStatisStorage::DEFAULT_CAP));

    if (isStartStatis) {
        // A running timer is kept, so repeated configuration changes do not keep pushing back its
        // next tick.
        if (!timer) {
            std::weak_ptr<int> w = alive_;
            timer = QKTimer::callLoop(5.0f, [w, this] {
                if (w.lock()) tryUploadToServer();
            });
        }
    } else if (timer) {
        timer->stop();
        timer.reset();
    }
}

// ---- records --------------------------------------------------------------------------

bool QKStatisManager::postStatisTypeNameData(const std::vector<std::string>& data) {
    if (data.empty()) return false;
    const auto& names = QKStatisEnum::StatisReportNameDic();
    auto it = names.find(data.front());
    if (it == names.end()) return false;
    return postTallisorWithType(it->second, {data.begin() + 1, data.end()});
}

// The same by wire code, which also reaches startGame ("1") and onlineTime ("6"), the two types
// without a name.
bool QKStatisManager::postTallisor(const std::vector<std::string>& data) {
    if (data.empty()) return false;
    const auto& codes = QKStatisEnum::StatisReportTypeDic();
    auto it = codes.find(data.front());
    if (it == codes.end()) return false;
    return postTallisorWithType(it->second, {data.begin() + 1, data.end()});
}

// Works in three steps: choose the SDK values S for the type, merge them with the game values G by
// the slot list P, then queue the result. Level bookkeeping and the common event notice happen in
// the first step, so they also run while statistics are switched off.
bool QKStatisManager::postTallisorWithType(QKStatisReportType type, const std::vector<std::string>& data) {
    const auto& P = QKStatisEnum::StanceFromStatisReportType(type);
    if (P.empty()) {
        QKLog::logWarning(TAG, "QKStatisReportType type错误");
        return false;
    }
    const std::vector<std::string>& G = data;
    const std::string CV = QKCop::copVersion();
    const std::string CH = QKCop::copChannelId();
    // The usual six SDK values; each case below must leave exactly as many in S as the type has
    // slots in P.
    std::vector<std::string> S = {QKTools::GetTime(kTimeFormat), userId, "", CV, qksdkVersion, CH};

    switch (type) {
    case T::startGame: {
        auto channel = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel);
        // These 19 values replace the usual six and fill slots 1 to 19 in this order.
        S = {userId, "", QKTools::DeviceUniqueIdentifier(), "", QKConfig::getStringValue("s_game_name", ""),
             QKCop::copGameId(), "", CH, CV, channel->osVersionMessage, "gameStart", "", qksdkVersion,
             channel->equipmentModel, "", channel->appName, "", "", ""};
        break;
    }
    case T::payInfo:
    case T::advInfo:
    case T::copRequest:
    case T::onlineTime:
        // These types have five slots, so the sixth value has to go.
        S.pop_back(); // no channel id
        break;
    case T::commonEvent:
        // Features listening for common event ids hear of it; their failures don't stop the record.
        if (!G.empty()) {
            try {
                nlohmann::ordered_json payload = {{"commonEventId", G.front()}};
                QKSDKEventDispatcher::getInstance().dispatchEvent("/sdk/commonEventIdPost", payload);
            } catch (const std::exception& e) {
                QKLog::logWarning(TAG, std::string("/sdk/commonEventIdPost: ") + e.what());
            }
        }
        break;
    case T::levelStart: {
        if (G.empty()) {
            QKLog::logWarning(TAG, "没有关卡名");
            return false;
        }
        const std::string& level = G.front();
        // A level that is still open cannot start again; otherwise its first start time would be
        // lost.
        if (levelStartMsgList.count(level)) {
            QKLog::logWarning(TAG, "该关卡已经开始");
            return false;
        }
        levelStartMsgList[level] = kestle::Clock::nowUtc();
        // The third game value is kept for the record written at a pause, where the caller is not
        // there to supply it.
        level_2_isGuide[level] = G.size() > 2 ? G[2] : "0";
        break;
    }
    case T::levelComplete: {
        if (G.size() < 2) {
            QKLog::logWarning(TAG, "没有关卡名");
            return false;
        }
        const std::string& level = G.front();
        auto it = levelStartMsgList.find(level);
        if (it == levelStartMsgList.end()) {
            QKLog::logWarning(TAG, "该关卡并未开始");
            return false;
        }
        const auto start = it->second;
        // Only "1" and "0" close the level. Another result, such as the "pause" sent by
        // onGamePause, reports the time so far and leaves the level open.
        if (G[1] == "1" || G[1] == "0") {
            levelStartMsgList.erase(it);
            level_2_isGuide.erase(level);
        }
        // The real duration, however long (a long level is not a zero-second one); a
        // clock set back gives 0.
        int64_t d = wholeSecondsBetween(start, kestle::Clock::nowUtc());
        if (d < 0) d = 0;
        // Index 3 is just before CV, so S becomes time, user id, "", duration, CV, SDK version,
        // channel id, and the duration lands in slot 11.
        S.insert(S.begin() + 3, std::to_string(d));
        break;
    }
    case T::coinChange:
    case T::itemBuy:
    case T::buyAction:
    case T::videoPointEvent: break;
    }

    std::vector<std::string> O;
    O.reserve(S.size() + G.size());
    std::size_t si = 0, gi = 0, pi = 0;
    // Each round fills slot O.size(), from S if the slot is next in P and from G otherwise.
    // levelStart with {"L1", "", "0"} and P = {0,1,2,5,6,7} gives three SDK values, "L1", "",
    // three more SDK values, then "0": nine in all. Surplus game values go at the end.
    while (si < S.size() || gi < G.size()) {
        if (pi < P.size() && P[pi] == static_cast<int>(O.size())) {
            if (si >= S.size()) {
                QKLog::logWarning(TAG, "SDK上传占位出错");
                return false;
            }
            O.push_back(S[si++]);
            ++pi;
        } else {
            // A slot before the last SDK value has no game value, so the caller passed too few;
            // the record is refused rather than shifted.
            if (gi >= G.size()) {
                QKLog::logWarning(TAG, "GAME上传占位出错");
                return false;
            }
            O.push_back(G[gi++]);
        }
    }
    QKLog::logInfo(TAG, "数据验证成功");

    // Switched off still returns true: the result tells whether the data fits the type, not
    // whether it was stored.
    if (!isStartStatis) {
        QKLog::logInfo(TAG, kNotStarted);
        return true;
    }
    queueRecord(QKStatisEnum::GetStringFromStatisReportType(type), O);
    return true;
}

// Stores the record as finished JSON text, such as {"typeid":"8","updata":[...]}, so the upload
// only has to join records. It does not look at the on/off switch; callers do that first.
void QKStatisManager::queueRecord(const std::string& typeId, const std::vector<std::string>& updata) {
    nlohmann::ordered_json rec;
    rec["typeid"] = typeId;
    rec["updata"] = updata;
    QKStatisStorage::saveItem(dumpJson(rec));
}

// ---- upload ---------------------------------------------------------------------------

void QKStatisManager::releaseUploads() {
    // Without a manager there is nothing to release, and opening the gate should not create one.
    if (!HasInstance()) return;
    Instance().tryUploadToServer();
}

// Sends at most one batch per call. With 250 records queued and the default limit of 100 it takes
// three successful rounds (100, 100, 50), each started by the timer or another trigger, as a
// finished upload does not start the next.
void QKStatisManager::tryUploadToServer() {
    if (uploadGate && !uploadGate()) {
        QKLog::logInfo(TAG, "tryUploadToServer: held until the player has agreed to the privacy policy");
        return;
    }
    if (inFlightId_ != 0) {
        // HTTP always answers within its time-out; a batch unanswered well past it was
        // lost with its transfer and goes out again (it is still at the front).
        const auto limit = std::chrono::milliseconds(kestle::HttpClient::settings().totalTimeoutMs) +
                           std::chrono::seconds(10);
        // The steady clock is used because a change of the device's time must not shorten or
        // stretch the wait. With a total time-out of 30000 ms the limit would be 40 seconds.
        if (std::chrono::steady_clock::now() - inFlightSince_ < limit) {
            QKLog::logInfo(TAG, "tryUploadToServer: a batch is still in flight");
            return;
        }
        QKLog::logWarning(TAG, "tryUploadToServer: the batch in flight got no answer; sending it again");
        // Storage hands out no new batch while one is marked as taken, so the mark must be cleared
        // first.
        QKStatisStorage::releaseBatch();
        inFlightId_ = 0;
    }
    if (QKStatisStorage::cacheNum() == 0) return;
    // Checked before a batch is taken, so a bad address does not leave records marked as in
    // flight.
    if (!QKHttp::isAbsoluteUrl(accountAddr)) {
        QKLog::logWarning(TAG, "tryUploadToServer: the upload address is not absolute: " + accountAddr);
        return;
    }
    const auto batch = QKStatisStorage::takeBatch(QKStatis_tallisor_max_count);
    if (batch.empty()) return;

    std::string body = "[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Each item is already a JSON object, so commas and brackets are enough to make a valid
        // array.
        if (i) body += ',';
        body += batch[i];
    }
    body += ']';
    if (QKLog::isDebug()) QKLog::logInfo(TAG, "postString:" + maskIds(body)); // masking costs even when not logged

    QKHttp::Headers headers = {{"gameId", statisAppid}, {"platform", "1"}};
    const uint64_t id = nextBatchId_++;
    // Set before the request starts, because onUploadDone accepts an answer only for this id, even
    // one that comes during the call.
    inFlightId_ = id;
    inFlightSince_ = std::chrono::steady_clock::now();
    // Copied, since a configuration change may alter the member before the answer arrives.
    const bool encrypt = isTallisorEncrypt;
    std::weak_ptr<int> w = alive_;
    auto succ = [w, this, id, encrypt](const std::string& answer) {
        if (!w.lock()) return;
        // Delivered means the service answered with its JSON reply; anything else (a
        // proxy's page, a truncated answer) counts as not delivered.
        if (nlohmann::json::accept(answer)) onUploadDone(id, encrypt, true, "");
        else onUploadDone(id, encrypt, false, "the answer is not JSON");
    };
    auto fail = [w, this, id, encrypt](const std::string& error) {
        if (w.lock()) onUploadDone(id, encrypt, false, error);
    };
    try {
        if (encrypt) QKHttp::PostDataEncryption(accountAddr, &headers, nullptr, body, succ, fail);
        else QKHttp::PostFormFields(accountAddr, &headers, {{"updata", body}}, succ, fail);
    } catch (const std::exception& e) {
        // Frees the batch for a later try. If a callback has already settled it, the id no longer
        // matches and this does nothing.
        onUploadDone(id, encrypt, false, e.what());
        return;
    }
    // Without a client the request was never started and no answer will come.
    if (!QKHttp::Inst && inFlightId_ == id) onUploadDone(id, encrypt, false, "no HTTP client");
}

void QKStatisManager::onUploadDone(uint64_t id, bool encrypt, bool ok, const std::string& error) {
    // Ids start at 1 and 0 means none, so a late or second answer cannot match an idle manager.
    if (id != inFlightId_) return; // an answer to a batch already given up on
    inFlightId_ = 0;
    if (ok) {
        // Records queued since the batch was taken sit behind it and are not touched.
        QKStatisStorage::commitBatch();
        QKLog::logInfo(TAG, encrypt ? "加密上报成功" : "普通上报成功");
    } else {
        QKStatisStorage::releaseBatch();
        QKLog::logInfo(TAG, (encrypt ? "加密上报失败" : "普通上报失败:") + error);
    }
}

// ---- online time and levels -----------------------------------------------------------

void QKStatisManager::startTimeReportTimer() {
    // The setting may be a number or a numeric text, so 30 and "30" both give 30 seconds; a
    // missing, unreadable or non-positive value gives 60.
    int interval = 60;
    if (auto v = QKConfig::GetJsonData("n_sdk_common_online_time_report_looper_interval")) {
        if (v->is_number()) interval = v->get<int>();
        else if (v->is_string()) {
            if (auto n = QKTools::parseInteger(QKTools::trim(v->get<std::string>()))) interval = static_cast<int>(*n);
        }
    }
    if (interval < 1) interval = 60;
    std::weak_ptr<int> w = alive_;
    onlineTimer_ = QKTimer::callLoop(static_cast<float>(interval), [w, this] {
        // Nothing is counted in the background; onGamePause has already reported the time up to
        // that point.
        if (!w.lock() || !isGameShow) return;
        const auto now = kestle::Clock::nowUtc();
        const int64_t s = wholeSecondsBetween(isGameShowDate, now);
        QKLog::logInfo(TAG, "startTimeReportTimer:前台上报在线时长" + std::to_string(s));
        if (s >= 1 && s <= 86399) {
            // The next span starts where this one ends, so no second is reported twice. Below one
            // second the start stays put and the time carries over.
            isGameShowDate = now;
            postTallisorWithType(T::onlineTime, {gameStartTimeFormattedStr, std::to_string(s)});
            tryUploadToServer();
        }
    });
}

void QKStatisManager::onGamePause() {
    // A second pause without a resume in between would report the same time again.
    if (!isGameShow) return;
    isGameShow = false;
    const int64_t s = wholeSecondsBetween(isGameShowDate, kestle::Clock::nowUtc());
    QKLog::logInfo(TAG, "游戏暂停上报在线时长:" + std::to_string(s));
    if (s >= 1 && s <= 86400) postTallisorWithType(T::onlineTime, {gameStartTimeFormattedStr, std::to_string(s)});
    std::vector<std::string> levels;
    // The names are copied first, because handling levelComplete can erase from this map.
    for (const auto& [level, _] : levelStartMsgList) levels.push_back(level);
    for (const auto& level : levels) {
        auto g = level_2_isGuide.find(level);
        const std::string guide = g != level_2_isGuide.end() ? g->second : "0";
        // Eight game values are needed to reach the duration in slot 11; the blanks hold the
        // places of those not known at a pause.
        postTallisorWithType(T::levelComplete, {level, "pause", "", "", "", "", "", guide});
    }
    tryUploadToServer();
}

void QKStatisManager::onGameResume() {
    if (isGameShow) return;
    isGameShow = true;
    const auto now = kestle::Clock::nowUtc();
    isGameShowDate = now;
    // Background time is left out of level durations. A level started at 10:00 and paused at 10:05
    // reports 300 seconds; resumed at 10:20 and finished at 10:22, it reports 120.
    for (auto& [_, start] : levelStartMsgList) start = now;
}

// ---- reports --------------------------------------------------------------------------

void QKStatisManager::reportCopResultWithFailMsg(const std::optional<std::string>& copString,
                                                 const std::optional<std::string>& failMsg) {
    std::string status, message, config;
    if (!copString || copString->empty()) {
        message = utf8Prefix(failMsg.value_or(""), 120);
        // Counted by the shortened message, so failures that differ only after 120 characters
        // share one count. The sixth and later ones are dropped.
        int32_t& count = copFailMsgCountMap[message];
        if (count >= 5) return;
        ++count;
        status = "failed";
    } else {
        status = "success";
        config = utf8Prefix(*copString, 120);
    }
    postStatisTypeNameData({"copRequest", "copRequest", status, message, config});
}

void QKStatisManager::ReportJumpGame(const std::string& eventId, const std::string& channel,
                                     const std::string& sourceGameId, const std::string& type,
                                     const std::string& targetIconId) {
    // Checked here because this record goes straight to queueRecord, without the merge and its
    // switch check.
    if (!isStartStatis) {
        QKLog::logInfo(TAG, kNotStarted);
        return;
    }
    std::set<std::string> indexes;
    const std::string list = QKConfig::getStringValue("s_sdk_jump_game_statis_game_indexes", "");
    std::size_t from = 0;
    while (from <= list.size()) {
        // Without a further ';' find gives npos, which min turns into the end of the list.
        // "12;;34" yields "12" and "34", as empty parts are skipped.
        const auto to = std::min(list.find(';', from), list.size());
        if (to > from) indexes.insert(list.substr(from, to - from));
        from = to + 1;
    }
    // The part before the first '_' is the index, so "12_3" gives "12"; an id without one is used
    // whole.
    const std::string index = targetIconId.substr(0, targetIconId.find('_'));
    if (!indexes.count(index)) {
        QKLog::logInfo(TAG, "ReportJumpGame 当前跳转的游戏数据上报没开,targetIconId:" + targetIconId);
        return;
    }
    queueRecord(QKConfig::getStringValue("s_sdk_tallisor_server_jump_game_type_id", ""),
                {eventId, channel, sourceGameId, type, targetIconId});
    tryUploadToServer();
}

void QKStatisManager::ReportLaunchSence(const std::string& scene) {
    // The empty third value is needed: commonEvent has three game slots before its second SDK
    // block, and two values would be refused.
    postTallisorWithType(T::commonEvent, {"300", scene, ""});
}

void QKStatisManager::ReportShareSuccess(int32_t index) {
    postTallisorWithType(T::commonEvent, {"100", "1", std::to_string(index)});
}

void QKStatisManager::ReportShareFail(int32_t index) {
    postTallisorWithType(T::commonEvent, {"100", "0", std::to_string(index)});
}

// ---- masking --------------------------------------------------------------------------

std::string QKStatisManager::maskId(const std::string& id) {
    // Four characters are shown, so a short id would be almost fully readable.
    if (id.size() <= 6) return "***";
    for (unsigned char c : id)
        if (c >= 0x80) return "***";
    return id.substr(0, 2) + "***" + id.substr(id.size() - 2);
}

std::string QKStatisManager::maskIds(std::string text) const {
    const std::string ids[] = {userId, QKTools::DeviceUniqueIdentifier(),
                               QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel)->channelUserId};
    for (const auto& id : ids) {
        if (id.empty()) continue;
        const std::string masked = maskId(id);
        // The search goes on behind the inserted mask, so it ends even if the mask contains the
        // id.
        for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + masked.size()))
            text.replace(at, id.size(), masked);
    }
    return text;
}

} // namespace QKSDK::Statis
