// mgrAdv's road to the channel: requests, their results, native content and closing.
#include "services/adv/mgrAdv.h"

#include "services/ProgressHooks.h"
#include "services/adv/AdvNativePanels.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

#include "framework/config/build_config.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/view/ViewServiceHooks.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"

#include <algorithm>
#include <stdexcept>

KESTLE_COMPONENT(mgrAdv) {}

namespace {

constexpr const char* CMD_OPEN_ADV = "/c/openAdv";
constexpr const char* CMD_CLOSE_ADV = "/c/closeAdv";
constexpr const char* CMD_CLOSE_NATIVE_ADV = "/c/closeNativeAdv";
constexpr const char* CMD_CLICK_NATIVE_ADV = "/c/clickNativeAdv";

void toast(const std::string& text) { QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, text); }

void pauseRegeneration() { ProgressHooks::callPauseAdRefresh(); }
void resumeRegeneration() { ProgressHooks::callResumeAdRefresh(); }

// The reply's userData as the request's AdvUserData; a reply that does not carry one is
// dropped through the channel's handler-failure log.
AdvUserData userDataOf(const SdkStruct::Text& text, const char* where) {
    std::string err;
    auto d = AdvUserData::parse(text.str(), &err);
    if (!d) throw std::runtime_error(std::string(where) + ": userData is no AdvUserData (" + err + ")");
    return *d;
}

} // namespace

void mgrAdv::onCreated() {
    registerHandlers();
    initState();
    installViewHooks();
}

void mgrAdv::installViewHooks() {
    // The panels' slot has no place for a parameter or reward messages, so both go as nullopt. The
    // result of such a request is matched only when its param is absent or null too.
    ViewServiceHooks::dispatchAdv = [](const std::string& advName, bool ignoreCheck, bool showLoading) {
        return dispatchAdv(advName, std::nullopt, ignoreCheck, showLoading, std::nullopt);
    };
    ViewServiceHooks::checkActive = [](const std::string& advName) { return checkActive(advName); };
    ViewServiceHooks::closeAdv = [](const std::string& advName) { closeAdv(advName); };
    ViewServiceHooks::onNativeAdvClick = [](const std::string& advName, const std::any& userData) {
        std::optional<AdvUserData> d;
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. A
        // payload holding neither form leaves d empty, and the click is then sent without userData
        // of its own.
        if (auto* p = std::any_cast<AdvUserData>(&userData)) d = *p;
        else if (auto* o = std::any_cast<std::optional<AdvUserData>>(&userData)) d = *o;
        onNativeAdvClick(advName, d);
    };
    ViewServiceHooks::findLocalBanner = [] { return AdvNativePanels::findBanner(); };
    ViewServiceHooks::localBannerUserData = [](PanelBase& banner) { return AdvNativePanels::bannerUserData(banner); };
}

void mgrAdv::registerHandlers() {
    SdkBridge::registerCmd<SdkStruct::R_openAdvResult>("/c/openAdvResult", onAdvShowResult_V6);
    SdkBridge::registerCmd<SdkStruct::R_openNativeAdvResult>("/c/openNativeAdvResult", openNativeAdvResult);
    SdkBridge::registerCmd<SdkStruct::R_clickNativeAdvResult>("/c/clickNativeAdvResult", clickNativeAdvResult_V6);
    SdkBridge::registerCmd<SdkStruct::R_clickAdvResult>("/c/clickAdvResult", clickAdvResult_V6);
}

void mgrAdv::reset() {
    advCnf.clear();
    advPointCnf.clear();
    COP_RATIOS.clear();
    advData.clear();
    bSoundPaused = false;
    // Ids start again at 1 after a reset, so a timer still running from before could expire a new
    // request with the same id. Each one is therefore stopped before the list is dropped.
    for (auto& p : pending_) p.timeout.stop();
    pending_.clear();
    nextPendingId_ = 0;
    lastRequestId_ = 0;
    answeringRequestId_ = 0;
    answeringAdvName_.clear();
    answeringParam_.reset();
    resultTimeoutSeconds = DEFAULT_RESULT_TIMEOUT;
}

int mgrAdv::pendingRequests() { return static_cast<int>(pending_.size()); }

// Opens a request. The counter is raised before use, so no id is 0, the value takePending returns
// for "none open". The timer captures the id alone, because entries of pending_ move when the
// vector grows or an earlier one is erased.
void mgrAdv::expectResult(const AdvUserData& data) {
    const uint64_t id = ++nextPendingId_;
    Pending p;
    p.id = id;
    p.advName = data.advName;
    p.param = data.param;
    p.timeout = Timer::callLater(resultTimeoutSeconds, [id] { expire(id); });
    pending_.push_back(std::move(p));
    lastRequestId_ = id;
}

// Entries are appended in sending order, so the search meets the oldest first. With requests 4 and
// 6 both open for "ad_sign" and "skin_12", the first result takes 4, the second takes 6 and a
// third gets 0. An absent param does not match an empty one.
uint64_t mgrAdv::takePending(const AdvUserData& data) {
    // The oldest open request of this point and parameter is the one answered.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.advName == data.advName && p.param == data.param; });
    if (it == pending_.end()) return 0;
    const uint64_t id = it->id;
    it->timeout.stop();
    pending_.erase(it);
    return id;
}

// Time-out end of a request; an id no longer listed has been answered already. The entry is erased
// before onFailure runs, so a late result cannot match it, and a listener may send the same
// request again from within the failure message.
void mgrAdv::expire(uint64_t id) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;
    AdvUserData data;
    data.advName = it->advName;
    data.param = it->param;
    pending_.erase(it);
    auto row = db::adv_db(data.advName);
    kestle::Log::warning("mgrAdv: no final result for \"" + data.advName + "\" within " +
                         std::to_string(static_cast<int>(resultTimeoutSeconds)) + " s; ended as a failure");
    if (row) onFailure(*row, data, id);
}

bool mgrAdv::dispatchAdv(const std::string& advName, const std::optional<std::string>& param, bool ignoreCheck,
                         bool /*showLoading*/, const std::optional<std::vector<std::string>>& multitonRewardMsg) {
    if (advName.empty()) return false;
    auto row = db::adv_db(advName);
    if (!row) return false;
    // Consent is asked before the activity rules and also when ignoreCheck is set: that flag lifts
    // only checkActive. A held request returns before anything is paused or a cooldown starts.
    if (requestGate && !requestGate()) {
        kestle::Log::info("mgrAdv.dispatchAdv: " + advName + " held until the player has agreed to the privacy policy");
        return false;
    }
    kestle::Log::info("调用广告" + advName);
    if (!ignoreCheck && !checkActive(advName)) return false;

    // bSoundPaused records that this manager paused the music, so resumeMusic restarts nothing
    // when the music was switched off at the time of the request.
    if (row->pauseSound && mgrSound::musicEnabled()) {
        bSoundPaused = true;
        mgrSound::pauseMusic();
    }
    if (row->advType == AdvType::video) pauseRegeneration();

    // Cooldowns run from the request, whatever its outcome.
    if (auto t = advCnf.find(row->advType); t != advCnf.end()) t->second.nextTime = now() + t->second.deltaTime;
    // Needs an entry for this very point; without one only the type's cooldown applies. Example:
    // play time 50 and a deltaTime of 30 set nextTime to 80.
    if (auto p = advPointCnf.find(advName); p != advPointCnf.end()) p->second.nextTime = now() + p->second.deltaTime;

    kestle::Log::info("触发广告" + advName);
    if (!row->tag.empty()) GameStatistics::statisVideoPointEvent(row->tag, "2");
    dispatchToSdk(*row, advName, param, multitonRewardMsg);
    return true;
}

void mgrAdv::dispatchToSdk(const db_d::adv_db& row, const std::string& advName, const std::optional<std::string>& param,
                           const std::optional<std::vector<std::string>>& multitonRewardMsg) {
    AdvUserData data;
    data.advName = advName;
    data.param = param;
    // Sent ahead of the request because onSuccess and onFailure send the matching false, which may
    // happen within the send call below.
    if (row.advType == AdvType::video) QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, true);
    // closeAdv hides and empties the banner but does not close the panel, so an existing one is
    // made visible again and a new one is opened only when none is found.
    if (row.advType == AdvType::banner) {
        if (auto banner = AdvNativePanels::findBanner()) banner->setVisible(true);
        else AdvNativePanels::openBanner();
    }
    SdkStruct::C_openAdv cmd;
    cmd.advId = row.advId;
    cmd.userData = data.toJsonText();
    cmd.tag = row.tag;
    cmd.multitonRewardMsg = multitonRewardMsg;
    // Expected before sending: a bridge may answer within the call.
    expectResult(data);
    // Debug mode sends nothing to the channel. A made-up answer follows after a second through the
    // real handlers, so matching, resuming and bus messages run as usual. The text is copied
    // because cmd is gone when the timer fires.
    if (build_config::DEBUG_MODE) {
        std::string text = cmd.userData.str();
        Timer::callLater(1.0f, [text] { debugAnswer(text); });
        return;
    }
    SdkBridge::sendToSdk(CMD_OPEN_ADV, cmd);
}

// Gives two answers for one request, whatever its ad type: a success, which takes it off the open
// list, then native content, which is routed by the type of the point.
void mgrAdv::debugAnswer(const std::string& userDataText) {
    SdkStruct::R_openAdvResult r;
    r.code = 1;
    r.userData = userDataText;
    r.msg = "test adv v6 msg suc";
    onAdvShowResult_V6(r);
    toast("谢谢观看");

    static const char* pictures[] = {"https://res.example.invalid/native/sample_ad_1.png",
                                     "https://res.example.invalid/native/sample_ad_2.png"};
    static const char* descs[] = {"这里是广告描述", "这里是广告描述这里是广告描述",
                                  "这里是广告描述这里是广告描述这里是广告描述"};
    static const char* titles[] = {"广告标题", "这里是广告标题"};
    SdkStruct::NativeData nd;
    // The upper bounds equal the lengths of the three arrays (2, 3 and 2), so an added entry needs
    // its bound raised as well.
    nd.url = pictures[kestle::Random::range(0, 2)];
    nd.desc = descs[kestle::Random::range(0, 3)];
    nd.title = titles[kestle::Random::range(0, 2)];
    nd.targetTitle = "查看详情";
    nd.adSource = "这是广告来源";
    SdkStruct::R_openNativeAdvResult n;
    n.code = 1;
    n.userData = userDataText;
    n.msg = "test adv v6 native msg suc";
    n.nativeData = nd;
    openNativeAdvResult(n);
}

// Throws through userDataOf when the text does not parse. The point is looked up before
// takePending, so a result naming an unknown point closes no request.
void mgrAdv::onAdvShowResult_V6(const SdkStruct::R_openAdvResult& result) {
    AdvUserData data = userDataOf(result.userData, "mgrAdv.onAdvShowResult_V6");
    // The request wrote this count as 0; the channel's figure replaces whatever came back in the
    // text.
    data.actualShowCount = result.actualShowCount;
    auto row = db::adv_db(data.advName);
    if (!row) {
        kestle::Log::error("mgrAdv.onAdvShowResult_V6: no ad point \"" + data.advName + "\"; result ignored");
        return;
    }
    // Codes other than 0 and 1 are not final: the request stays open and paused until
    // its final result or its time-out.
    if (result.code != 0 && result.code != 1) {
        kestle::Log::warning("广告未知code:" + std::to_string(result.code));
        return;
    }
    // Only an answer to a request still open counts: a channel must not grant twice.
    const uint64_t requestId = takePending(data);
    if (requestId == 0) {
        kestle::Log::warning("mgrAdv.onAdvShowResult_V6: result for \"" + data.advName +
                             "\" answers no open request; ignored");
        return;
    }
    if (result.code == 1) onSuccess(*row, data, requestId);
    else onFailure(*row, data, requestId);
}

// The flag is cleared on the first resume, so further results do not restart the music again. A
// result for a point without pauseSound leaves music paused by another point alone.
void mgrAdv::resumeMusic(const db_d::adv_db& row) {
    if (row.pauseSound && bSoundPaused) {
        bSoundPaused = false;
        mgrSound::resumeMusic();
    }
}

// Listeners run inside DispatchEventImm, so the answering fields hold exactly as long as that
// call. The destructor puts them back on an exception too. If a listener to result 4 causes result
// 5, answeringRequestId goes 0, 4, 5, 4, 0.
void mgrAdv::sendResult(const char* msg, const AdvUserData& data, uint64_t requestId) {
    // Restored afterwards: a listener may itself cause another result to be sent.
    struct Answering {
        uint64_t outer;
        std::string outerName;
        std::optional<std::string> outerParam;
        Answering(uint64_t id, const AdvUserData& d)
            : outer(answeringRequestId_), outerName(answeringAdvName_), outerParam(answeringParam_) {
            answeringRequestId_ = id;
            answeringAdvName_ = d.advName;
            answeringParam_ = d.param;
        }
        ~Answering() {
            answeringRequestId_ = outer;
            answeringAdvName_ = outerName;
            answeringParam_ = outerParam;
        }
    } answering(requestId, data);
    QKEventDispatcher::DispatchEventImm(msg, data);
}

void mgrAdv::onSuccess(const db_d::adv_db& row, const AdvUserData& data, uint64_t requestId) {
    resumeMusic(row);
    // Only points with a copCountKey are counted. The count is raised and saved before
    // ADV_SHOW_SUC goes out, so listeners already find the new value in advData.
    if (!row.copCountKey.empty()) {
        ++advData[data.advName];
        saveCounts();
    }
    if (row.advType == AdvType::video) {
        resumeRegeneration();
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, false);
    }
    sendResult(BASE_MSG::ADV_SHOW_SUC, data, requestId);
    // Without an installed mode hook the event carries "-1" as its mode.
    if (!row.tag.empty()) GameStatistics::statisCommonEvent(row.tag, std::to_string(ProgressHooks::callUsingModeId()), "0");
    kestle::Log::info("广告弹出成功:" + data.advName);
}

// For a video the order differs from onSuccess: here ADV_SHOW_FAIL is delivered before
// SDK_VIDEO_VISIBLE false, there the false comes first. A listener that relies on the visible
// state must allow for both. Other ad types fail without a toast.
void mgrAdv::onFailure(const db_d::adv_db& row, const AdvUserData& data, uint64_t requestId) {
    resumeMusic(row);
    if (row.advType != AdvType::video) {
        sendResult(BASE_MSG::ADV_SHOW_FAIL, data, requestId);
        return;
    }
    resumeRegeneration();
    sendResult(BASE_MSG::ADV_SHOW_FAIL, data, requestId);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, false);
    toast("广告播放失败.");
}

// Delivers content, not an outcome: pending_ is not touched, so the request still waits for its
// "/c/openAdvResult" or its time-out, even when the code here reports a failure.
void mgrAdv::openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& result) {
    kestle::Log::info("mgrAdv:openNativeAdvResult code:" + std::to_string(result.code));
    if (result.code != 1) {
        kestle::Log::info("打开原生广告失败:" + result.msg.str());
        return;
    }
    AdvUserData data = userDataOf(result.userData, "mgrAdv.openNativeAdvResult");
    auto row = db::adv_db(data.advName);
    if (!row) {
        kestle::Log::error("mgrAdv.openNativeAdvResult userData数据异常");
        return;
    }
    NativeAdvLoadedData loaded{result.nativeData, data};
    // An interstitial opens its panel with the content and an embedded point gets the message at
    // once. Any other type needs an open banner; without one the content is dropped.
    if (row->advType == AdvType::interstitial) {
        AdvNativePanels::openInterstitial(loaded);
    } else if (row->advType == AdvType::embedded) {
        QKEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, loaded);
    } else if (auto banner = AdvNativePanels::findBanner()) {
        // The content is captured by value, as the callback may run after this method has
        // returned.
        banner->callIfLoaded([loaded] { QKEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, loaded); });
    }
}

// Closing does not take a request off pending_, so a result or time-out still to come is delivered
// after it.
void mgrAdv::closeAdv(const std::string& advName) {
    if (advName.empty()) return;
    auto row = db::adv_db(advName);
    if (!row) return;
    kestle::Log::info("mgrAdv.closeAdv " + advName);
    if (row->advType == AdvType::banner) {
        if (auto banner = AdvNativePanels::findBanner()) {
            banner->setVisible(false);
            // Held weakly so that a waiting callback does not keep the panel alive; if the panel
            // is gone by then, lock gives null and nothing is emptied.
            std::weak_ptr<PanelBase> weak = banner;
            banner->callIfLoaded([weak] {
                if (auto b = weak.lock()) AdvNativePanels::fillEmpty(b);
            });
        }
        // A banner point gets both close commands, the native one first, with closeType 0 because
        // no player closed it by hand.
        closeNativeAdv(advName, false);
    }
    SdkStruct::C_closeAdv cmd;
    cmd.advId = row->advId;
    cmd.userData = AdvUserData::onlyName(advName).toJsonText();
    SdkBridge::sendToSdk(CMD_CLOSE_ADV, cmd);
}

void mgrAdv::closeNativeAdv(const std::string& adName, bool bManualClose) {
    if (adName.empty()) return;
    auto row = db::adv_db(adName);
    if (!row) return;
    SdkStruct::C_closeNativeAdv cmd;
    cmd.advId = row->advId;
    cmd.closeType = bManualClose ? 1 : 0;
    cmd.userData = AdvUserData::onlyName(adName).toJsonText();
    SdkBridge::sendToSdk(CMD_CLOSE_NATIVE_ADV, cmd);
    // Sent for manual and automatic closing alike, but not for an empty name or one without a row,
    // as those return earlier.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLOSE_NATIVE, adName);
}

// userData is taken by value, so setting bClick marks only the text sent to the channel and leaves
// the caller's data unchanged.
void mgrAdv::onNativeAdvClick(const std::string& advName, std::optional<AdvUserData> userData) {
    auto row = db::adv_db(advName);
    if (!row) return;
    SdkStruct::C_clickNativeAdv cmd;
    cmd.advId = row->advId;
    if (userData) {
        userData->bClick = true;
        cmd.userData = userData->toJsonText();
    }
    cmd.tag = row->tag;
    SdkBridge::sendToSdk(CMD_CLICK_NATIVE_ADV, cmd);
}

// The reply is accepted without effect; the click message for screens comes from
// clickAdvResult_V6.
void mgrAdv::clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult&) {
    kestle::Log::info("这个消息好像没有作用");
}

void mgrAdv::clickAdvResult_V6(const SdkStruct::R_clickAdvResult& result) {
    kestle::Log::info("mgrAdv:clickAdvResult code:" + std::to_string(result.code));
    if (result.code != 1) return;
    // Uses parse directly instead of the throwing userDataOf, so a click with unreadable userData
    // is still announced. Listeners must therefore expect an empty std::any.
    auto data = AdvUserData::parse(result.userData.str());
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, data ? std::any(*data) : std::any());
}

// Reports the same event as dispatchAdv, with "1" where the request sends "2". Points without a
// tag are not reported in either place.
void mgrAdv::statisVideoShow(const std::string& adName) {
    auto row = db::adv_db(adName);
    if (!row || row->tag.empty()) return;
    GameStatistics::statisVideoPointEvent(row->tag, "1");
}
