// The channel services: senders, start-up and configuration (see mgrSdk.h). The reply
// handlers that grant value live in mgrSdkRewards.cpp.
#include "services/channel/mgrSdk.h"

#include "services/ProgressHooks.h"
#include "services/channel/ChannelAlert.h"
#include "services/channel/ChannelPending.h"
#include "services/sdk/RecordVideoAction.h"
#include "services/sdk/SdkBridge.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/record/FileRecord.h"
#include "framework/timer/Timer.h"
#include "framework/view/Director.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Package.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>
#include <cctype>

// Turns channel services into commands sent through SdkBridge, and their replies into static state
// or messages on the game's bus. onCreated ties the reply paths to their handlers, so it should
// run before the first command whose answer matters. The channel information ends in
// onChannelInfoResult_V6, which fills cop_db, has hotfixCop_V6 apply the remote configuration and
// rebuild the ad tables, and last opens the isChnResult gate. The userData a caller passes goes
// out with the command, and several handlers pass the reply's userData on to listeners. In debug
// builds some senders also fake a successful reply through a timer.
KESTLE_COMPONENT(mgrSdk) {}

using namespace SdkStruct;

namespace {

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The capability flags the channel information copies onto the remote-configuration
// fields of the same names.
#define MGRSDK_CHANNEL_FLAGS(X)                                                                                \
    X(isAbout) X(isThirdExit) X(isShareEnabled) X(isPayEnabled) X(isQKMoreGame) X(isUseSdkRank) X(isWebView) \
    X(isShowUrlAdIcon) X(isSupportRecordShare) X(isSupportInstallShortcut) X(isSupportFindMinigames)         \
    X(isSupportRecommendationBtn) X(is4399Watermark) X(isJumpLeisureEnabled)                                 \
    X(isSupportFollowOfficialAccount) X(isSupportFavoriteGuide) X(isSupportVibrate)                          \
    X(isSupportHeadlineImRank) X(isSupportLaunchReward) X(isShowAgeLevelInfo)

} // namespace

void mgrSdk::onCreated() {
    // The bridge keeps the first registration of a path, so a second instance changes
    // nothing. The channel information is taken as a document first (see
    // ChannelPending.h: a copInfo that is not a text must not block start-up).
    SdkBridge::registerCmd<kestle::Json>("/c/channelInfoResult", channel_pending::onChannelInfoDocument);
    SdkBridge::registerCmd<R_getBaseChannelInfoResult>("/c/getBaseChannelInfoResult", onBaseChannelInfoResult_V6);
    SdkBridge::registerCmd<R_copInfoResult>("/c/copInfoResult", onCopInfoResult);
    SdkBridge::registerCmd<R_recorderGameVideoResult>("/c/recorderGameVideoResult", onRecorderGameVideoResult);
    SdkBridge::registerCmd<R_shareGameVideoResult>("/c/shareGameVideoResult", onShareGameVideoResult);
    SdkBridge::registerCmd<R_installShortcutResult>("/c/installShortcutResult", onInstallShortcutResult);
    SdkBridge::registerCmd<R_getShortcutStateResult>("/c/getShortcutStateResult", onGetShortcutStateResult);
    SdkBridge::registerCmd<R_shareResult>("/c/shareResult", onShareResult);
    SdkBridge::registerCmd<R_openJumpGame>("/c/openJumpResult", onOpenJumpResult);
    SdkBridge::registerCmd<R_jumpOtherGameNormal>("/c/jumpOtherGameResult", onJumpOtherGameResult);
    SdkBridge::registerCmd<R_jumpOtherGameReward>("/c/jumpOtherGameRewardResult", onJumpOtherGameRewardResult);
    // Taken as raw JSON, so onUseCDKResult has to read and check the fields itself.
    SdkBridge::registerCmd<kestle::Json>("/c/useCdkey", onUseCDKResult);
    SdkBridge::registerCmd<R_openPay>("/c/payResult", onPayGoodsResult);
    SdkBridge::registerCmd<R_PrePayResult>("/c/prePayResult", onBeforePayResult);
    SdkBridge::registerCmd<R_FollowOfficialAccount>("/c/followOfficialAccountResult", onFollowOfficialAccountResult);
    // This reply, like that of addGameToMyFavorite below, arrives on the same path as its command,
    // without a "Result" ending.
    SdkBridge::registerCmd<R_GetFollowOfficialAccountState>("/c/getFollowOfficialAccountState",
                                                            onGetFollowOfficialAccountStateResult);
    SdkBridge::registerCmd<R_SetHeadlineIMRankDataResult>("/c/setHeadlineIMRankDataResult", onSetHeadlineIMRankDataResult);
    SdkBridge::registerCmd<R_GetHeadlineIMRankDataResult>("/c/getHeadlineIMRankDataResult", onGetHeadlineIMRankDataResult);
    SdkBridge::registerCmd<R_AddGameToMyFavoriteResult>("/c/addGameToMyFavorite", onAddGameToMyFavoriteResult);
    SdkBridge::registerCmd<R_LaunchRewardResult>("/c/launchRewardResult", onLaunchRewardResult);
    SdkBridge::registerCmd<R_QueryShareResult>("/c/queryShareResult", onQueryShareResultResult);
}

// ---- start-up and configuration ------------------------------------------------------

void mgrSdk::getBaseChannelInfo() { SdkBridge::sendToSdk("/c/getBaseChannelInfo", nullptr); }

void mgrSdk::setVersion() {
    kestle::Log::info("-------------setVersion");
    SdkBridge::sendToSdk("/c/setVersion", nullptr);
    // A debug build does not wait for the channel: the ad tables are built from the values cop_db
    // holds now and the gate opens at once. Channel information that arrives later is still
    // applied over them.
    if (build_config::DEBUG_MODE) {
        kestle::Log::info("---> debug模式");
        mgrAdv::hotfixCop();
        isChnResult = true;
    }
}

void mgrSdk::startAllLaterMsg() {
    // An empty optional means holding has ended, so a second call does nothing. A present but
    // empty list still means "holding", and the call ends that too.
    if (!laterMsgList) return;
    // Take the list first: from now on nothing is held, also for messages that a
    // listener's reaction sends.
    auto held = std::move(*laterMsgList);
    // The move alone is not enough: it leaves the optional engaged with a moved-from vector, which
    // would still read as holding.
    laterMsgList.reset();
    for (const auto& m : held) QKEventDispatcher::DispatchEventImm(m.msgId, m.data);
}

void mgrSdk::hotfixCop_V6(const std::string& jsonStr) {
    kestle::Log::info("---> hotfixCop_V6");
    // An empty text skips only the parsing. The ad tables are still rebuilt and the message still
    // goes out, as they are after a text that fails to parse.
    if (!jsonStr.empty()) {
        try {
            // Parsing into a local keeps the previous COP_INFO when the text is broken or is valid
            // JSON of another kind, such as [1].
            kestle::Json doc;
            if (std::string why; !kestle::parseJson(jsonStr, doc, &why)) throw std::runtime_error(why);
            if (!doc.is_object()) throw std::runtime_error(std::string("not a JSON object but ") + doc.type_name());
            // The new document replaces the old one as a whole; the two are not merged.
            COP_INFO = doc;
            db::cop_db::applyRemote(COP_INFO);
        } catch (const std::exception& e) {
            kestle::Log::error("hot fix cop [" + jsonStr + "] error:" + e.what());
        }
    }
    // The ad tables hold numbers copied out of cop_db, so they are rebuilt before the message; a
    // listener that asks mgrAdv at once then gets the new limits.
    mgrAdv::hotfixCop();
    QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_COP_CHANGED);
}

void mgrSdk::onChannelInfoResult_V6(const R_channelInfoResult& data) {
#define MGRSDK_COPY_FLAG(name) db::cop_db::name = data.name;
    // Expands to one assignment per listed name, such as db::cop_db::isAbout = data.isAbout. A
    // name added to the list must exist as a field on both sides.
    MGRSDK_CHANNEL_FLAGS(MGRSDK_COPY_FLAG)
#undef MGRSDK_COPY_FLAG
    db::cop_db::ageLevelInfo = channel_pending::text(data.ageLevelInfo);
    const std::string appName = channel_pending::text(data.appName);
    // An empty name keeps the earlier h5_channel, while uuid below is overwritten even by an empty
    // text. The name is stored in lower case, so comparisons must use lower case as well.
    if (!appName.empty()) h5_channel = lower(appName);
    uuid = channel_pending::text(data.uuid);
    // Runs after the flags are copied, so a field that the remote configuration sets too ends with
    // the remote value. Parse errors are caught inside, so a bad text does not keep the gate below
    // shut.
    hotfixCop_V6(channel_pending::text(data.copInfo));
    // Set last, so whoever waits for it finds cop_db and the ad tables ready. Listeners of the
    // message sent by hotfixCop_V6 still see it false the first time.
    isChnResult = true;
}

void mgrSdk::onBaseChannelInfoResult_V6(const R_getBaseChannelInfoResult& data) {
    kestle::Log::info("---> onBaseChannelInfoResult");
    baseChannelInfo = data;
}

// Refreshes the configuration only; the capability flags are not copied again and isChnResult is
// left alone.
void mgrSdk::onCopInfoResult(const R_copInfoResult& data) { hotfixCop_V6(channel_pending::text(data.copInfo)); }

// ---- video recording and sharing -----------------------------------------------------

void mgrSdk::recordGameVideo(const std::string& action, float durationTime) {
    // Any other action is dropped without a log or a reply.
    if (action != RecordVideoAction::Start && action != RecordVideoAction::Stop) return;
    C_recorderGameVideo c;
    c.action = action;
    c.durationTime = durationTime;
    SdkBridge::sendToSdk("/c/recorderGameVideo", c);
}

void mgrSdk::onRecorderGameVideoResult(const R_recorderGameVideoResult&) {}

void mgrSdk::shareVideo(const std::string& userData, const std::string& videoTag) {
    // A recording still in progress ends the call silently; the toast is only for a finished one
    // that is too short.
    if (ProgressHooks::callIsVideoRecording()) return;
    if (!ProgressHooks::callVideoLongEnoughToShare()) {
        channel_alert::alertText("视频分享失败");
        kestle::Log::info("录屏时长不够!");
        return;
    }
    C_shareGameVideo c;
    c.userData = userData;
    c.videoTag = videoTag;
    SdkBridge::sendToSdk("/c/shareGameVideo", c);
    // Called when the command is sent, before the outcome is known.
    ProgressHooks::callOnVideoShareSent();
    if (build_config::DEBUG_MODE) {
        // userData is captured by value because the caller's string may be gone when the timer
        // fires a second later. The made-up reply goes through the real handler, so listeners run
        // the same path as for a true one.
        Timer::callLater(1.0f, [userData] {
            channel_alert::alertText("[debug]:视频分享成功");
            R_shareGameVideoResult r;
            r.code = 1;
            r.userData = userData;
            onShareGameVideoResult(r);
        });
    }
}

void mgrSdk::onShareGameVideoResult(const R_shareGameVideoResult& data) {
    const std::string userData = channel_pending::text(data.userData);
    // Only code 1 is a success; every other code is announced as a failure, with the same userData
    // for the listener to match.
    if (data.code == 1) {
        kestle::Log::info("分享视频成功");
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_SUC, userData);
    } else {
        kestle::Log::info("分享视频失败");
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_FAIL, userData);
    }
}

// ---- desktop shortcut ----------------------------------------------------------------

void mgrSdk::installShortcut(const std::string& userData) {
    C_installShortcut c;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/installShortcut", c);
}

void mgrSdk::getShortcutState(const std::string& userData) {
    // The query borrows the install command's record, with only userData filled in.
    C_installShortcut c;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/getShortcutState", c);
}

bool mgrSdk::isInstallShortcut() {
    // Answers from the local record without asking the channel. Any non-empty text counts;
    // onInstallShortcutResult writes "1".
    auto v = FileRecord::getData(RECORD_INSTALL_SHORTCUT);
    return v && !v->empty();
}

void mgrSdk::onInstallShortcutResult(const R_installShortcutResult& data) {
    if (data.code == 1 || data.code == 2) {
        // Stored before the message goes out, so a listener that calls isInstallShortcut already
        // gets true.
        FileRecord::setData(RECORD_INSTALL_SHORTCUT, "1");
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, channel_pending::text(data.userData));
        return;
    }
    kestle::Log::warning("添加到桌面失败:" + channel_pending::text(data.msg));
    channel_alert::alertText("添加桌面失败~");
}

void mgrSdk::onGetShortcutStateResult(const R_getShortcutStateResult& data) {
    // Overwrites the flag copied from the channel information: state 1 turns shortcut support on,
    // any other state turns it off. Channel information that arrives later overwrites it in turn.
    db::cop_db::isSupportInstallShortcut = data.state == 1;
    QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, ShortcutState{data.bHasPrompt});
}

// ---- advanced settings and exit ------------------------------------------------------

void mgrSdk::openAdvancedSetting() { SdkBridge::sendToSdk("/c/openAdvancedSetting", nullptr); }

void mgrSdk::thirdExitGame() { SdkBridge::sendToSdk("/c/exitGame", nullptr); }

void mgrSdk::exitGame() {
    // Here the exit is left to the channel at once, without the game's own dialog and without
    // waiting for the channel information.
    if (db::cop_db::isThirdExit) {
        thirdExitGame();
        return;
    }
    // The confirmation needs the channel information and the "main" package (it holds
    // the dialog); one confirmation at a time.
    if (bExitPanelPoped || !isChnResult || !wexa::Package::getByName("main")) return;
    // Set before the dialog opens: an opener that runs an action at once clears the flag itself,
    // and setting it afterwards would leave it true and block later attempts.
    bExitPanelPoped = true;
    const bool shown = channel_alert::alertDialog(
        "要离开游戏了吗？",
        [] {
            kestle::Log::info("退出游戏");
            thirdExitGame();
            // Cleared on "yes" as well, so the player can be asked again if the game keeps running
            // after the command.
            bExitPanelPoped = false;
        },
        [] { bExitPanelPoped = false; });
    // Without a dialog nothing is showing, so the next back press may try again.
    if (!shown) bExitPanelPoped = false;
}

// ---- sharing -------------------------------------------------------------------------

void mgrSdk::share(const std::string& userData) {
    C_openShare c;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/openShare", c);
    if (build_config::DEBUG_MODE) {
        Timer::callLater(0.5f, [userData] {
            R_shareResult r;
            r.code = 1;
            r.userData = userData;
            onShareResult(r);
        });
    }
}

bool mgrSdk::canShare() {
    const auto& f = db::cop_db::some_function;
    // Needs the channel's flag and a first entry of exactly 1: {1, 0} allows sharing, while {0,
    // 1}, {2} and an empty list do not.
    return db::cop_db::isShareEnabled && !f.empty() && f[0] == 1;
}

void mgrSdk::queryShare() { SdkBridge::sendToSdk("/c/queryShare", nullptr); }

void mgrSdk::onShareResult(const R_shareResult& data) {
    // Any code but 1 is announced as a failure.
    QKEventDispatcher::DispatchEventImm(data.code == 1 ? BASE_MSG::SDK_SHARE_SUC : BASE_MSG::SDK_SHARE_FAIL,
                                        channel_pending::text(data.userData));
}

void mgrSdk::onQueryShareResultResult(const R_QueryShareResult& data) {
    QKEventDispatcher::DispatchEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, data);
}

// ---- promoted games ------------------------------------------------------------------

bool mgrSdk::canRewardJumpOtherGame() {
    const auto& f = db::cop_db::some_function;
    // Reads the tenth entry, so a list of nine or fewer answers false instead of reading past its
    // end.
    return f.size() >= 10 && f[9] == 1;
}

void mgrSdk::openJump(const std::string& type, int32_t count) {
    C_openJumpGame c;
    c.gameIndex = std::string(GAME_INDEX);
    c.type = type;
    c.count = count;
    SdkBridge::sendToSdk("/c/openJump", c);
}

void mgrSdk::jumpOtherGame(const std::string& gameIndex, const std::string& type, const std::string& userData) {
    kestle::Log::info("jumpOtherGame:" + gameIndex);
    C_jumpOtherGame c;
    c.gameIndex = gameIndex;
    c.type = type;
    c.userData = userData;
    // Noted before the command is sent, so that a reply delivered during the send already finds
    // its request. The reward reply must carry the same userData to match.
    channel_pending::expectJumpReward(userData);
    SdkBridge::sendToSdk("/c/jumpOtherGame", c);
}

void mgrSdk::onOpenJumpResult(const R_openJumpGame& data) {
    if (data.code == 1) {
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, data);
        return;
    }
    kestle::Log::error("互推列表获取失败：" + channel_pending::text(data.type) + " " + channel_pending::text(data.msg));
}

// Only announces the jump and grants nothing. It does not take the request noted by jumpOtherGame,
// so the separate reward reply can still claim it.
void mgrSdk::onJumpOtherGameResult(const R_jumpOtherGameNormal& data) {
    if (data.code == 1) {
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_SUC, data.userData);
        return;
    }
    kestle::Log::info(channel_pending::text(data.msg));
}

// ---- small services ------------------------------------------------------------------

void mgrSdk::vibrate(const std::string& type, const std::string& intensity, kestle::Json userData) {
    C_vibrate c;
    c.type = type;
    // An explicit empty text gets the same strength as leaving the argument out.
    c.intensity = intensity.empty() ? std::string("light") : intensity;
    c.userData = std::move(userData);
    SdkBridge::sendToSdk("/c/phoneVibrate", c);
}

void mgrSdk::openMoreWonderful() { SdkBridge::sendToSdk("/c/jumpLeisureSubject", kestle::Json::object()); }

void mgrSdk::followOfficialAccount(const std::string& userData) {
    C_FollowOfficialAccount c;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/followOfficialAccount", c);
}

void mgrSdk::getFollowOfficialAccountStateResult(const std::string& userData) {
    C_GetFollowOfficialAccountState c;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/getFollowOfficialAccountState", c);
}

void mgrSdk::onFollowOfficialAccountResult(const R_FollowOfficialAccount& data) {
    if (data.code == 1) channel_alert::alertText("谢谢关注");
    // Asks again whatever the code was, so listeners learn the state from the channel's own answer
    // and not from a guess based on this reply.
    getFollowOfficialAccountStateResult("");
}

void mgrSdk::onGetFollowOfficialAccountStateResult(const R_GetFollowOfficialAccountState& data) {
    // A failed query sends nothing, so listeners keep the state they had. Otherwise the payload is
    // a bool, true only for the state text "1".
    if (data.code != 1) return;
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED,
                                     channel_pending::text(data.state) == "1");
}

void mgrSdk::setHeadlineIMRankData(const std::string& value, int32_t dataType, int32_t priority,
                                   const std::string& userData) {
    C_SetHeadlineIMRankData c;
    c.dataType = dataType;
    c.value = value;
    c.priority = priority;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/setHeadlineIMRankData", c);
    if (build_config::DEBUG_MODE) {
        Timer::callLater(0.5f, [userData] {
            R_SetHeadlineIMRankDataResult r;
            r.code = 1;
            r.userData = userData;
            onSetHeadlineIMRankDataResult(r);
        });
    }
}

void mgrSdk::getHeadlineIMRankData(const std::string& rankType, const std::string& suffix,
                                   const std::string& rankTitle, const std::string& relationType, int32_t dataType,
                                   const std::string& userData) {
    C_GetHeadlineIMRankData c;
    c.rankType = rankType;
    c.dataType = dataType;
    c.relationType = relationType;
    c.suffix = suffix;
    c.rankTitle = rankTitle;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/getHeadlineIMRankData", c);
    if (build_config::DEBUG_MODE) {
        Timer::callLater(0.5f, [userData] {
            R_GetHeadlineIMRankDataResult r;
            r.code = 1;
            r.userData = userData;
            onGetHeadlineIMRankDataResult(r);
        });
    }
}

void mgrSdk::onSetHeadlineIMRankDataResult(const R_SetHeadlineIMRankDataResult&) {}
void mgrSdk::onGetHeadlineIMRankDataResult(const R_GetHeadlineIMRankDataResult&) {}

void mgrSdk::AddGameToMyFavorite(const std::string& content, int32_t typeId, const std::string& userData) {
    C_AddGameToMyFavorite c;
    c.typeId = typeId;
    c.content = content;
    c.userData = userData;
    SdkBridge::sendToSdk("/c/addGameToMyFavorite", c);
}

void mgrSdk::onAddGameToMyFavoriteResult(const R_AddGameToMyFavoriteResult& data) {
    // Other codes pass without a message or a log.
    if (data.code == 1) QKEventDispatcher::DispatchEvent(BASE_MSG::ADD_FAVORITE_SUCCESS);
}

void mgrSdk::navigateLaunchRewardScene() {
    C_NavigateLaunchRewardScene c;
    c.userData = std::string();
    SdkBridge::sendToSdk("/c/navigateLaunchRewardScene", c);
}

void mgrSdk::onLaunchRewardResult(const R_LaunchRewardResult&) {
    // Set before the message, so listeners already see it, and kept as state for code that looks
    // later.
    bLaunchRewardEnter = true;
    QKEventDispatcher::DispatchEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT);
}

void mgrSdk::resetStatics() {
    isChnResult = false;
    baseChannelInfo.reset();
    uuid.clear();
    h5_channel.clear();
    COP_INFO = nullptr;
    // An engaged empty list means messages are held again, as at process start; resetting the
    // optional would mean the opposite. cop_db, mgrAdv's tables and the registered handlers are
    // not touched by this method.
    laterMsgList = std::vector<LaterMsg>{};
    bExitPanelPoped = false;
    bLaunchRewardEnter = false;
    channel_pending::reset();
}
