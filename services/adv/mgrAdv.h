// mgrAdv: the game's ad manager. Decides whether an ad point (a row of adv_db) may be
// shown, asks the channel SDK to show it ("/c/openAdv") and turns the channel's answers
// into immediate bus messages:
//
//   if (mgrAdv::checkActive("ad_sign")) showAdButton();
//   mgrAdv::dispatchAdv("ad_sign", "skin_12");       // true when "/c/openAdv" was sent
//   // later: "ADV_SHOW_SUC" / "ADV_SHOW_FAIL" with an AdvUserData {advName, param, ...}
//
// Limits per point: a random show ratio, a per-type and a per-point cooldown (on the
// engine's play time, kestle::Time::time) and a lifetime count saved under
// "KEY_ADV_DATA"; the remote configuration tunes them through hotfixCop().
//
// Bus payloads: "ADV_SHOW_SUC", "ADV_SHOW_FAIL" carry an AdvUserData; "ADV_CLICK_SUC" an
// AdvUserData, or no payload when the reply's userData does not parse;
// "SDK_VIDEO_VISIBLE" a bool; "NATIVE_ADV_LOADED" a NativeAdvLoadedData;
// "ADV_CLOSE_NATIVE" the point's name (std::string); toasts go out as "UI_SHOW_TIP" with
// the text.
//
// A result is honoured only when it answers a request this run sent and has not seen
// answered yet (matched by the advName and param of its userData); an unsolicited or
// repeated "/c/openAdvResult" is logged and ignored, so a channel cannot grant a reward
// twice. Only codes 1 (success) and 0 (failure) are final: a channel may send other
// codes while the ad shows, which are logged ("广告未知code:") and leave the request open,
// the music and the item regeneration paused. A request without a final result after
// resultTimeoutSeconds of real time ends as a failure, so nothing stays paused for ever.
//
// The behaviour sits on Main's persistent object; all state is static (reset() for tests).
#pragma once
#include "services/adv/AdvUserData.h"
#include "services/adv/NativeAdvLoadedData.h"

#include "framework/config/db.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct AdvType {
    static constexpr const char* video = "video";
    static constexpr const char* interstitial = "interstitial";
    static constexpr const char* banner = "banner";
    static constexpr const char* url = "url";
    static constexpr const char* embedded = "embedded";
};

class mgrAdv : public kestle::Behaviour {
public:
    static constexpr const char* KEY_ADV_DATA = "KEY_ADV_DATA";
    static constexpr int DEFAULT_MAX_COUNT = 10000;

    struct ADV_INFO {
        bool enable = true;
        float deltaTime = 0; // cooldown, seconds
        float nextTime = 0;  // play time before which it is cooling down
        int maxCount = 0;    // 0: the default maximum
    };

    static inline std::map<std::string, ADV_INFO> advCnf;      // per ad type
    static inline std::map<std::string, ADV_INFO> advPointCnf; // per ad point, from hotfixCop
    static inline std::map<std::string, std::vector<int32_t>> COP_RATIOS;
    static inline std::map<std::string, int> advData; // counted showings, saved
    static inline bool bSoundPaused = false;
    // Real time a request waits for its final result before it counts as failed.
    static constexpr float DEFAULT_RESULT_TIMEOUT = 120.0f;
    static inline float resultTimeoutSeconds = DEFAULT_RESULT_TIMEOUT;

    // Creation: registers the reply handlers, the type entries, loads the counts and
    // answers the panels' ad slots (ViewServiceHooks).
    void onCreated() override;

    // Privacy consent: while this says no, dispatchAdv sends nothing and answers false
    // (unset: ad requests always go).
    static inline std::function<bool()> requestGate;

    static bool dispatchAdv(const std::string& advName, const std::optional<std::string>& param = std::nullopt,
                            bool ignoreCheck = false, bool showLoading = false,
                            const std::optional<std::vector<std::string>>& multitonRewardMsg = std::nullopt);
    static bool checkActive(const std::string& advName, bool checkGuide = false);
    // What checkActive decides a point by, all but its random draw: whether the fixed
    // rules (row, type, count, cooldowns) let it pass once the draw passes, and the show
    // ratio the draw is made against. checkActive may answer differently from one call
    // to the next only through the draw while these stay equal, so a screen that must
    // not re-roll a shown button asks checkActive again only when they change.
    struct ActiveInputs {
        bool allowed = false;
        bool drawn = false; // the answer takes a draw against `ratio`
        int ratio = 0;
        bool operator==(const ActiveInputs&) const = default;
    };
    static ActiveInputs activeInputs(const std::string& advName);
    static bool hasAdv(const std::string& advName);
    static db_d::RowRef<db_d::adv_db> getAdvDb(const std::string& advName);
    static int getMaxCount(const std::string& adName);
    static int getCopRatByKey(const std::string& key, int idx, int defaultRate);
    static void closeAdv(const std::string& advName);
    static void closeNativeAdv(const std::string& adName, bool bManualClose);
    static void onNativeAdvClick(const std::string& advName, std::optional<AdvUserData> userData);
    static void statisVideoShow(const std::string& adName);
    static void hotfixCop();
    static void showPanelGameGridAd() {}
    static void hidePanelGameGridAd() {}

    // Reply handlers (registered on the command channel by awake()).
    static void onAdvShowResult_V6(const SdkStruct::R_openAdvResult& result);
    static void openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& result);
    static void clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult& result);
    static void clickAdvResult_V6(const SdkStruct::R_clickAdvResult& result);

    // Requests sent and not answered yet (tests, diagnostics).
    static int pendingRequests();

    // Every request dispatchAdv sends gets an id (1, 2, ...). lastRequestId is the id of
    // the request sent last (0: none yet), read right after a dispatchAdv that answered
    // true. While "ADV_SHOW_SUC" or "ADV_SHOW_FAIL" is being delivered,
    // answeringRequestId is the id of the request it answers; at any other time it is 0,
    // so a message that no result of this manager sent answers no request. A screen
    // that keeps its own ids tells its result from another request of the same point.
    static uint64_t lastRequestId() { return lastRequestId_; }
    // The id the next request that dispatchAdv sends will carry, known before the call
    // for a requester whose bridge may answer within it:
    //   uint64_t mine = mgrAdv::nextRequestId();
    //   if (mgrAdv::dispatchAdv("unlock_skin", "602")) keep(mine);
    static uint64_t nextRequestId() { return nextPendingId_ + 1; }
    static uint64_t answeringRequestId() { return answeringRequestId_; }
    // True while a result is being delivered and `e` names the point and parameter of
    // the request it answers: a message sent by a listener during that delivery with
    // another point or parameter does not pass for the answer.
    static bool answeringMatches(const AdvUserData& e) {
        return answeringRequestId_ != 0 && e.advName == answeringAdvName_ && e.param == answeringParam_;
    }

    // Tests: all static state back to before the first creation.
    static void reset();

private:
    static void initState();
    static bool decideActive(const std::string& advName, bool draw, bool log, ActiveInputs* inputs);
    static void registerHandlers();
    static void installViewHooks();
    static void dispatchToSdk(const db_d::adv_db& row, const std::string& advName,
                              const std::optional<std::string>& param,
                              const std::optional<std::vector<std::string>>& multitonRewardMsg);
    static void debugAnswer(const std::string& userDataText);
    static void onSuccess(const db_d::adv_db& row, const AdvUserData& data, uint64_t requestId);
    static void onFailure(const db_d::adv_db& row, const AdvUserData& data, uint64_t requestId);
    // Sends a result message immediately with answeringRequestId set to requestId.
    static void sendResult(const char* msg, const AdvUserData& data, uint64_t requestId);
    static void resumeMusic(const db_d::adv_db& row);
    static void saveCounts();
    static void expectResult(const AdvUserData& data);
    // The id of the request answered (taken off the open list), 0 when none is open.
    static uint64_t takePending(const AdvUserData& data);
    static void expire(uint64_t id);
    static float now();

    // Requests sent and not answered, oldest first; each with its time-out timer.
    struct Pending {
        uint64_t id = 0;
        std::string advName;
        std::optional<std::string> param;
        Timer timeout;
    };
    static inline std::vector<Pending> pending_;
    static inline uint64_t nextPendingId_ = 0;
    static inline uint64_t lastRequestId_ = 0;
    static inline uint64_t answeringRequestId_ = 0;
    static inline std::string answeringAdvName_;
    static inline std::optional<std::string> answeringParam_;
};
