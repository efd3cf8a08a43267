// The demo channel's command answers (see QKModuleDemo.h).
#include "qksdk/Modules/QKModuleDemo.h"

#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/UI/QKChoiceDialog.h"
#include "qksdk/UI/QKSimpleDialog.h"

namespace QKSDK::Modules::QKModuleDemo {

using Tools::QKLog;
using Tools::QKTools;
using UI::QKChoiceDialog;
using UI::QKSimpleDialog;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kSuccessCn = "成功";
constexpr const char* kAvatarUrl = "https://picsum.photos/id/64/128/128";
constexpr const char* kGameIcon1 = "https://picsum.photos/id/10/128/128";
constexpr const char* kGameIcon2 = "https://picsum.photos/id/20/128/128";

// Replies line up unless the caller says otherwise; the two cloud storage replies pass false.
void send(const std::string& path, const Json& data, bool lineUp = true) { Base::QKModuleHost::send(path, data, lineUp); }

std::string text(const Json& data, const char* key, const char* def = "") { return QKTools::getStringValue(data, key, def); }
std::string userData(const Json& data) { return text(data, "userData"); }
// A member echoed back as it was sent: its trimmed text, or null when absent.
Json textOrNull(const Json& data, const char* key) {
    auto v = QKTools::getStringValue(data, key);
    return v ? Json(*v) : Json();
}

// Builds one entry of the jump list. Any index other than "1" gets the second icon, so callers
// pass just "1" or "2". "bReceived" comes from the map that JumpOtherGame fills, and an index
// missing there counts as not received.
Json jumpEntry(const std::string& index, const Json& receiveds) {
    Json e = Json::object();
    e["index"] = index;
    e["url"] = index == "1" ? kGameIcon1 : kGameIcon2;
    e["appName"] = "Game_" + index;
    e["desc"] = "Game_" + index;
    e["rewards"] = Json::array();
    e["bReceived"] = QKTools::getBoolValue(receiveds, index, false);
    return e;
}

} // namespace

// Only the value 1 turns debug mode on. It is read from the configuration at each call, not cached
// at start.
bool QKModuleDemo::debug() { return Base::QKConfig::getIntValue("i_debug_mode", 0) == 1; }

// ---- start ---------------------------------------------------------------------------

void QKModuleDemo::OnInitModule() {
    QKLog::logInfo(TAG, "OnInitModule");
    auto channel = Base::QKChannelInfo::getTypeInfo(Base::QKChannelInfo::Type::channel);
    const std::string name = Base::QKConfig::getStringValue("s_sdk_channel_name", "demo");
    channel->appName = name;
    channel->channelName = name;
    // Loops over pointers so that the assignment reaches the channel info's own fields; iterating
    // over the bool values would change copies only. Flags not listed keep the value they had.
    for (bool* flag : {&channel->isLoginEnabled, &channel->isSupportHeadlineImRank, &channel->isSupportLaunchReward,
                       &channel->isSupportUserInfo, &channel->isShareEnabled, &channel->isSupportRecordShare,
                       &channel->isPayEnabled, &channel->isSupportVibrate, &channel->isSupportOpenUrl,
                       &channel->isSupportFollowOfficialAccount, &channel->isSupportFavoriteGuide,
                       &channel->isSupportInstallShortcut})
        *flag = true;
    // Done before the listeners are added, so that no command reaches this module ahead of the
    // simulated values.
    applySimulatedCop();
    addListener();
}

void QKModuleDemo::applySimulatedCop() {
    auto simulated = Base::QKConfig::GetJsonData(SIMULATED_COP_KEY);
    // A missing key is the normal case without a simulation, so it is passed over without a log
    // line, unlike a value of the wrong type.
    if (!simulated) return;
    if (!simulated->is_object()) {
        QKLog::logWarning(TAG, SIMULATED_COP_KEY + " is not an object; the built-in remote defaults stay");
        return;
    }
    // Laid over the built-in defaults, as a live channel's configuration would be: an
    // answer of the configuration service still wins.
    auto& cop = Base::QKCop::Instance();
    Json local = cop.localJsonData();
    // Merges by top-level key on a copy, which is then set as a whole. A simulated value replaces
    // the default under its key completely: {"a": {"x": 1}, "b": 2} with {"a": {"y": 3}} laid over
    // it gives {"a": {"y": 3}, "b": 2}.
    for (auto it = simulated->begin(); it != simulated->end(); ++it) local[it.key()] = it.value();
    cop.localJsonData(std::move(local));
    QKLog::logInfo(TAG, "simulated remote configuration: " + std::to_string(simulated->size()) + " values");
}

// Registers one command. `run` is a plain function pointer, so the lambdas passed in cannot
// capture anything; they get the module as an argument once the weak reference has been locked.
// That lock also keeps the module alive while the command runs.
void QKModuleDemo::listen(const std::string& cmd, int priority, void (*run)(QKModuleDemo&, const Json&)) {
    auto cb = Event::QKEvent::makeCallBack([weak = weak_from_this(), run](Event::QKEvent& e) {
        auto self = std::static_pointer_cast<QKModuleDemo>(weak.lock());
        if (!self) return; // the module is gone; the bus outlives it
        e.stopDispatch();
        run(*self, e.param());
    });
    listeners_.push_back(cb);
    Event::QKSDKEventDispatcher::getInstance().addEventListener(cmd, priority, cb);
}

// Binds each command to its method. Where commands share a method, the lambda supplies what
// differs: the reply path, or a flag that tells a query from an action. A new command needs a row
// here and a lambda without captures.
void QKModuleDemo::addListener() {
    using M = QKModuleDemo;
    const int P = PRIORITY;
    listen("/c/openAdv", P, [](M& m, const Json& d) { m.OpenAdv(d); });
    // Closing an ad, closing a native ad and clicking one are all simply acknowledged, so they
    // differ only in the path of the reply.
    listen("/c/closeAdv", P, [](M& m, const Json& d) { m.CloseAdv("/c/closeAdvResult", d); });
    listen("/c/closeNativeAdv", P, [](M& m, const Json& d) { m.CloseAdv("/c/closeNativeAdvResult", d); });
    listen("/c/clickNativeAdv", P, [](M& m, const Json& d) { m.CloseAdv("/c/clickNativeAdvResult", d); });
    // The false flag makes this a question about the login state; the next row passes true and
    // logs the user in.
    listen("/c/userIsLogin", P, [](M& m, const Json& d) { m.UserLogin("/c/userIsLoginResult", d, false); });
    listen("/c/userLogin", P, [](M& m, const Json& d) { m.UserLogin("/c/userLoginResult", d, true); });
    listen("/c/openShare", P, [](M& m, const Json& d) { m.OpenShare(d); });
    listen("/c/queryShare", P, [](M& m, const Json& d) { m.QueryShare(d); });
    listen("/c/openPay", P, [](M& m, const Json& d) { m.OpenPay(d); });
    listen("/c/getFollowOfficialAccountState", P, [](M& m, const Json& d) { m.FollowOfficialAccount(d, true); });
    listen("/c/followOfficialAccount", P, [](M& m, const Json& d) { m.FollowOfficialAccount(d, false); });
    listen("/c/installShortcut", P, [](M& m, const Json& d) { m.InstallShortcut(d); });
    listen("/c/getShortcutState", P, [](M& m, const Json& d) { m.GetShortCutState(d); });
    listen("/c/recorderGameVideo", P, [](M& m, const Json& d) { m.RecorderGameVideo(d); });
    listen("/c/shareGameVideo", P, [](M& m, const Json& d) { m.ShareGameVideo(d); });
    listen("/c/postTallisor", P, [](M& m, const Json& d) { m.PostTallisor(d); });
    listen("/c/phoneVibrate", P, [](M& m, const Json& d) { m.PhoneVibrate(d); });
    listen("/c/getAdvState", P, [](M& m, const Json& d) { m.GetAdvState(d); });
    listen("/c/getUserCloudStorage", P, [](M& m, const Json& d) { m.GetCloudStorage(d); });
    listen("/c/setUserCloudStorage", P, [](M& m, const Json& d) { m.SetCloudStorage(d); });
    // QKModuleDefault listens to this command too, and QKModuleCDK to "/c/useCdkey". Each listener
    // stops the dispatch, so the one that gets the event first is meant to answer alone.
    listen("/c/checkTimeChange", P, [](M& m, const Json& d) { m.CheckTimeChange(d); });
    // Two request paths lead to the same dialog, and both are answered on "/c/launchRewardResult".
    listen("/sdk/checkLaunchReward", P, [](M& m, const Json& d) { m.NavigateLaunchRewardScene(d); });
    listen("/c/navigateLaunchRewardScene", P, [](M& m, const Json& d) { m.NavigateLaunchRewardScene(d); });
    listen("/c/getUserInfoMsg", P, [](M& m, const Json& d) { m.GetUserInfoMsg(d); });
    // This command and the next one register with PRIORITY_ONE instead of the module's own
    // PRIORITY.
    listen("/c/showPrivacy", Event::QKEvent::PRIORITY_ONE, [](M& m, const Json& d) { m.ShowPrivacy(d); });
    listen("/c/openAdvancedSetting", Event::QKEvent::PRIORITY_ONE, [](M& m, const Json& d) { m.OpenAdvancedSetting(d); });
    listen("/c/openJump", P, [](M& m, const Json& d) { m.OpenJump(d); });
    listen("/c/jumpOtherGame", P, [](M& m, const Json& d) { m.JumpOtherGame(d); });
    listen("/c/getRankInfo", P, [](M& m, const Json& d) { m.GetRankInfo(d); });
    listen("/c/getUserNumInRank", P, [](M& m, const Json& d) { m.GetUserNumInRank(d); });
    listen("/c/reportUserInfoInRank", P, [](M& m, const Json& d) { m.ReportUserInfoInRank(d); });
    listen("/c/updateRankUserData", P, [](M& m, const Json& d) { m.UpdateRankUserData(d); });
    listen("/c/modifyScoreByArray", P, [](M& m, const Json& d) { m.ModifyScoreByArray(d); });
    listen("/c/getUserInfoByIdInRank", P, [](M& m, const Json& d) { m.GetUserInfoByIdInRank(d); });
    listen("/c/getUserInfoByIdListInRank", P, [](M& m, const Json& d) { m.GetUserInfoByIdListInRank(d); });
    listen("/c/getUserInfoListByRankId", P, [](M& m, const Json& d) { m.GetUserInfoListByRankId(d); });
    listen("/c/useCdkey", P, [](M& m, const Json& d) { m.UseCdkey(d); });
}

// ---- ads -----------------------------------------------------------------------------

void QKModuleDemo::OpenAdv(const Json& data) {
    // An absent ad id stays null in the replies, while the text form used for the tag and the
    // dialog becomes "".
    const Json advId = textOrNull(data, "advId");
    const std::string advIdText = advId.is_string() ? advId.get<std::string>() : "";
    Json result = Json::object();
    result["advId"] = advId;
    // The tag falls back to the ad id: {"advId": "r1"} gives the tag "r1", and a request with
    // neither gives "".
    result["tag"] = QKTools::getStringValue(data, "tag").value_or(advIdText);
    result["userData"] = userData(data);
    result["type"] = text(data, "type");
    result["rewardType"] = text(data, "rewardType");
    // The reward record repeats only the id, the tag and the user data; "type" and "rewardType" go
    // out with the open result alone.
    Json reward = Json::object();
    reward["advId"] = result["advId"];
    reward["tag"] = result["tag"];
    reward["userData"] = result["userData"];

    // The channel's own records: no showing count (the game reads a missing one as 0).
    auto succeed = [result, reward]() mutable {
        // Works on copies of both records, because a dialog button may run this after OpenAdv has
        // returned. The open result is sent first and the reward second.
        result["code"] = 1;
        result["msg"] = kSuccessCn;
        send("/c/openAdvResult", result);
        reward["code"] = 1;
        reward["msg"] = kSuccessCn;
        send("/c/rewardAdvResult", reward);
    };
    // Outside debug mode each request succeeds at once, without a dialog.
    if (!debug()) {
        succeed();
        return;
    }
    // The failure branch sends the open result only, so no reward record follows a failed ad.
    QKChoiceDialog::ShowDialog("广告模拟", "请求advId:" + advIdText, "成功", "失败", succeed, [result]() mutable {
        result["code"] = 0;
        result["msg"] = "失败";
        send("/c/openAdvResult", result);
    });
}

void QKModuleDemo::CloseAdv(const std::string& replyPath, const Json& data) {
    Json r = Json::object();
    r["code"] = 1;
    r["msg"] = kSuccessCn;
    // The game reads "advId" as a text: an absent one goes back as "", not null.
    r["advId"] = text(data, "advId");
    r["userData"] = userData(data);
    send(replyPath, r);
}

// ---- login, share, pay ---------------------------------------------------------------

void QKModuleDemo::UserLogin(const std::string& replyPath, const Json&, bool forced) {
    // A forced login always succeeds and sets the flag, so that later state queries succeed as
    // well. A query made before that leaves the flag alone and answers "0".
    const bool ok = forced || userIsLogin;
    if (ok) userIsLogin = true;
    const std::string id = ok ? "demo_channelUserId" : "";
    Json r = Json::object();
    r["code"] = ok ? "1" : "0"; // these two replies carry "code" as a text
    // Only the state query reports the user id; the login reply has just the code.
    if (!forced) r["channelUserId"] = id;
    send(replyPath, r);
    // Runs for queries too: while nobody is logged in, a query sets the stored channel user id to
    // "".
    Base::QKChannelInfo::setChannelUserId(id);
}

void QKModuleDemo::OpenShare(const Json& data) {
    send("/c/shareResult", {{"code", 1}, {"msg", "success"}, {"userData", userData(data)}});
}

void QKModuleDemo::QueryShare(const Json& data) {
    send("/c/queryShareResult", {{"code", 1}, {"msg", "success"}, {"result", 1}, {"userData", userData(data)}});
}

void QKModuleDemo::OpenPay(const Json& data) {
    const std::string payId = text(data, "payId");
    const std::string shopId = text(data, "shopId");
    const std::string ud = userData(data);
    // Holds copies of the request's fields, since the buttons may be pressed after `data` is gone.
    // "payId" and "shopId" go back in both outcomes, so the game can match the reply to its order.
    auto reply = [payId, shopId, ud](bool ok) {
        send("/c/payResult", {{"code", ok ? 1 : 0}, {"msg", ok ? "success" : "failed"}, {"payId", payId},
                              {"shopId", shopId}, {"userData", ud}});
    };
    // The first callback belongs to the first button text. Cancel comes first here, so it is
    // paired with false, whereas OpenAdv puts success first. Swapping the texts without the
    // callbacks would turn a cancel into a payment.
    QKChoiceDialog::ShowDialog("收银台", "购买:" + payId, "取消", "确定", [reply] { reply(false); },
                               [reply] { reply(true); });
}

void QKModuleDemo::FollowOfficialAccount(const Json& data, bool stateQuery) {
    // The query is answered from the stored flag, "1" when it is set and "2" when not.
    if (stateQuery) {
        // The game waits for the state on the request path, as the text "state".
        send("/c/getFollowOfficialAccountState", {{"code", 1}, {"state", followOfficialAccountState ? "1" : "2"},
                                                  {"userData", userData(data)}});
        return;
    }
    // The stored flag is not touched, so a state query after this one answers as before.
    send("/c/followOfficialAccountResult", {{"code", 1}, {"type", text(data, "type")}, {"userData", userData(data)}});
}

// ---- shortcut ------------------------------------------------------------------------

void QKModuleDemo::InstallShortcut(const Json& data) {
    send("/c/installShortcutResult", {{"code", 1}, {"msg", kSuccessCn}, {"userData", userData(data)}});
    // Leaves the marker {"result": "1"} in storage, which GetShortCutState looks for. The key and
    // the format have to stay the same in both methods.
    Tools::QKStorageManager::setStorage(SHORTCUT_KEY, Json{{"result", "1"}}.dump());
}

void QKModuleDemo::GetShortCutState(const Json& data) {
    const std::string stored = Tools::QKStorageManager::getStorage(SHORTCUT_KEY, "");
    // With exceptions switched off, an empty or damaged text gives a discarded value instead of
    // throwing. An empty text is the usual case before the first install.
    const Json marker = Json::parse(stored, nullptr, false);
    const bool installed = QKTools::getStringValue(marker, "result", "") == "1";
    // State 3 stands for installed and 1 for not installed.
    send("/c/getShortcutStateResult",
         {{"code", 1}, {"state", installed ? 3 : 1}, {"bHasPrompt", false}, {"userData", userData(data)}});
}

// ---- screen recording ----------------------------------------------------------------

void QKModuleDemo::RecorderGameVideo(const Json& data) {
    const std::string action = text(data, "action");
    const std::string type = text(data, "type");
    Json r = Json::object();
    // Read once, so that the stored time and the computed length of a recording use the same
    // moment.
    const int64_t now = QKTools::GetTimeStamp();
    if (action == "start") {
        // A new start replaces the previous start time, so a length is measured from the latest
        // start.
        recordStartTime = now;
        r["code"] = 1;
        r["msg"] = "模拟成功";
    } else if (action == "pause" || action == "resume") {
        // Pause and resume are only acknowledged with their own codes. Neither touches the start
        // time, so paused time counts towards the length.
        r["code"] = action == "pause" ? 2 : 3;
        r["msg"] = "模拟成功";
    } else if (action == "stop") {
        recordStopTime = now;
        const int64_t d = now - recordStartTime;
        QKLog::logInfo(TAG, "录屏时长：" + std::to_string(d));
        const bool longType = type == "2";
        // Type "2" needs at least 15000 ms, any other type 3000 ms. Both ends of the range are
        // accepted: for the short type 3000 and 300000 pass, while 2999 and 300001 fail.
        const int64_t low = longType ? 15000 : 3000;
        if (d >= low && d <= 300000) {
            // Lets ShareGameVideo succeed from now on. A later recording of the wrong length does
            // not clear it, so the earlier success still counts.
            hasVideo = true;
            r["code"] = 4;
            r["msg"] = "录屏完成";
        } else {
            r["code"] = 0;
            r["msg"] = longType ? "录屏时间不得低于15s或超过300s" : "录屏时间不得低于3s或超过300s";
        }
    } else {
        // Any other action, an absent one included, is answered as a failure and leaves the
        // recording times alone.
        r["code"] = 0;
        r["msg"] = "模拟失败";
    }
    r["action"] = action;
    r["type"] = type;
    send("/c/recorderGameVideoResult", r);
}

void QKModuleDemo::ShareGameVideo(const Json& data) {
    // The flag is not used up by sharing, so one good recording can be shared repeatedly.
    if (hasVideo) send("/c/shareGameVideoResult", {{"code", 1}, {"msg", "success"}, {"userData", userData(data)}});
    else send("/c/shareGameVideoResult", {{"code", 0}, {"msg", "failed:no video"}, {"userData", userData(data)}});
}

// ---- statistics, vibration, ad state, cloud storage, time ----------------------------

void QKModuleDemo::PostTallisor(const Json&) {
    // Statistics are only acknowledged: nothing is queued or uploaded from the demo channel.
    send("/c/postTallisorResult", {{"code", 1}, {"msg", "success"}});
}

void QKModuleDemo::PhoneVibrate(const Json& data) {
    send("/c/phoneVibrateResult", {{"code", 1}, {"msg", "success"}, {"type", text(data, "type")},
                                   {"intensity", text(data, "intensity")}, {"userData", userData(data)}});
}

void QKModuleDemo::GetAdvState(const Json& data) {
    Json states = Json::object();
    // Reports each requested id as state 1. Entries that are not texts are skipped, and ids are
    // trimmed, so ["a1", " a1 ", 5] gives {"a1": 1}. Without a usable list the reply still has
    // "states", as an empty object.
    if (const Json* ids = QKTools::GetJsonData(data, "advIds"); ids && ids->is_array())
        for (const auto& id : *ids)
            if (id.is_string()) states[QKTools::trim(id.get<std::string>())] = 1;
    send("/c/getAdvStateResult", {{"code", 1}, {"states", states}, {"userData", userData(data)}});
}

void QKModuleDemo::GetCloudStorage(const Json& data) {
    // Returns the text kept by the last SetCloudStorage. It lives in a member of this module, and
    // neither method writes it to the storage manager.
    send("/c/getUserCloudStorageResult",
         {{"code", 1}, {"msg", kSuccessCn}, {"userData", userData(data)}, {"data", _cloudData}}, false);
}

void QKModuleDemo::SetCloudStorage(const Json& data) {
    // Replaces the whole stored text; a request without "data" empties it.
    _cloudData = text(data, "data");
    send("/c/setUserCloudStorageResult", {{"code", 1}, {"msg", kSuccessCn}, {"userData", userData(data)}}, false);
}

void QKModuleDemo::CheckTimeChange(const Json&) {
    ++_checkNum;
    const int64_t now = QKTools::GetTimeStamp();
    // The first three checks report an unchanged clock, and from the fourth on each reports a
    // change. The server time is then set 400000 ms back, beyond the stated limit of 300000, so
    // the numbers agree with "bChange".
    const bool changed = _checkNum > 3;
    send("/c/checkTimeChangeResult", {{"code", 1},
                                      {"bChange", changed},
                                      {"serverTime", changed ? now - 400000 : now},
                                      {"timeDeferenceLimit", 300000}});
}

// ---- launch reward, user info, placeholders ------------------------------------------

void QKModuleDemo::NavigateLaunchRewardScene(const Json&) {
    // Cancel has no callback, so the game gets no reply at all in that case; only the confirm
    // button sends the reward result.
    QKChoiceDialog::ShowDialog("模拟进入侧边栏", "模拟是否返回发奖", "取消", "确认", nullptr,
                               [] { send("/c/launchRewardResult", {{"code", 1}}); });
}

void QKModuleDemo::GetUserInfoMsg(const Json& data) {
    Json info = {{"avatarUrl", kAvatarUrl}, {"gender", "未知"}, {"nickName", "username123"}};
    send("/c/getUserInfoMsgResult", {{"code", 1}, {"msg", "success"}, {"userData", userData(data)}, {"userInfo", info}});
}

void QKModuleDemo::ShowPrivacy(const Json& data) {
    // Types other than "1" and "2" show the privacy policy, as does a missing type, which is
    // echoed as "0". An unknown type goes back to the game unchanged.
    const std::string type = text(data, "type", "0");
    if (type == "1") QKSimpleDialog::ShowDialog("用户协议", "用户协议内容", "确定", nullptr);
    else if (type == "2") QKSimpleDialog::ShowDialog("儿童隐私保护指引", "儿童隐私保护指引内容", "确定", nullptr);
    else QKSimpleDialog::ShowDialog("隐私政策", "隐私政策内容", "确定", nullptr);
    // Sent without waiting for the button: the dialog has no callback, so this reply does not mean
    // that the user has read or accepted the text.
    send("/c/showPrivacyResult", {{"code", 1}, {"msg", "success"}, {"type", type}, {"userData", userData(data)}});
}

void QKModuleDemo::OpenAdvancedSetting(const Json& data) {
    QKSimpleDialog::ShowDialog("高级设置", "高级设置内容", "确定", nullptr);
    // Confirms the request itself, as the dialog reports nothing back when its button is pressed.
    send("/c/openAdvancedSettingResult", {{"code", 1}, {"msg", "success"}, {"userData", userData(data)}});
}

// ---- jumps ---------------------------------------------------------------------------

void QKModuleDemo::OpenJump(const Json& data) {
    const std::string type = text(data, "type", "reward");
    Json list = Json::array();
    if (type == "single") {
        // A single entry is picked by the parity of the counter: 4 gives game "1" and 5 gives game
        // "2". Any other type, including the default "reward", lists both games.
        list.push_back(jumpEntry(openJumpRequestCount % 2 == 0 ? "1" : "2", receiveds));
    } else {
        list.push_back(jumpEntry("1", receiveds));
        list.push_back(jumpEntry("2", receiveds));
    }
    send("/c/openJumpResult", {{"code", 1},
                               {"jumpInfo", list},
                               {"type", type},
                               {"count", QKTools::getIntValue(data, "count", 0)},
                               {"userData", userData(data)}});
}

void QKModuleDemo::JumpOtherGame(const Json& data) {
    // A missing index means game "1", and a missing type means "reward", so an empty request is a
    // rewarded jump to the first game.
    const std::string index = text(data, "gameIndex", "1");
    const std::string type = text(data, "type", "reward");
    const std::string ud = userData(data);
    Json r = {{"gameIndex", index}, {"type", type}, {"userData", ud}};
    // Checked before the dialog and before `receiveds` is written, so that map gets no keys from
    // here other than the two known games.
    if (index != "1" && index != "2") {
        r["code"] = 0;
        r["msg"] = "this game is not exists";
        send("/c/jumpOtherGameResult", r);
        return;
    }
    QKSimpleDialog::ShowDialog("Game_" + index, "跳转成功", "确定", nullptr);
    r["code"] = 1;
    r["msg"] = "success";
    // The jump result goes out before the reward result, and for types other than "reward" it is
    // the only reply.
    send("/c/jumpOtherGameResult", r);
    if (type == "reward") {
        // Remembered for the jump list: after a rewarded jump to "2", the next OpenJump that lists
        // game "2" shows it with "bReceived" true. A repeated jump is rewarded again, since the
        // mark is not tested here.
        receiveds[index] = true;
        send("/c/jumpOtherGameRewardResult", {{"code", 1}, {"msg", "success"}, {"gameIndex", index}, {"type", type},
                                              {"userData", ud}, {"rewards", Json::array()}});
    }
}

// ---- redeem code ---------------------------------------------------------------------

void QKModuleDemo::UseCdkey(const Json&) {
    // The code and the user id are not looked at: every code redeems one sample item.
    Json item = {{"goodsid", cdkGoodsId}, {"count", cdkGoodsCount}};
    // Answers on the request's own path, as QKModuleCDK does. "data" is a list even though it
    // holds one item, so a reader has to take the goods from its first element.
    send("/c/useCdkey", {{"code", 1}, {"data", Json::array({item})}});
}

} // namespace QKSDK::Modules::QKModuleDemo
