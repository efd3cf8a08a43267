// The game services that panels call for their configuration-driven adaptations
// (cross-promotion icon, interstitial on open, native banner and its go button,
// view-time statistics). Those services sit above the framework, so each installs the
// slots it answers at start-up:
//
//   ViewServiceHooks::dispatchAdv = [](const std::string& n, bool ignoreCheck, bool showLoading) {
//       return mgrAdv::dispatchAdv(n, {}, ignoreCheck, showLoading, {});
//   };
//
// Slots keep the services' operation names and argument order. An unset slot does
// nothing: actions are dropped, ad requests and checks answer false, no banner panel is
// found and no cross-promotion view is made. The guide slots answer "all finished, none
// running" while unset, so a game without the guide installed is never held back by it.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

class PanelBase;
class ViewBase;

struct ViewServiceHooks {
    // --- the guide --------------------------------------------------------------
    // All guide steps are finished.
    static inline std::function<bool()> isGuideAllFinished;
    // A guide step is running now.
    static inline std::function<bool()> isGuideRunning;

    // --- mgrAdv -----------------------------------------------------------------
    // mgrAdv::dispatchAdv(advName, no param, ignoreCheck, showLoading, no reward list):
    // true when the request was sent.
    static inline std::function<bool(const std::string& advName, bool ignoreCheck, bool showLoading)> dispatchAdv;
    // mgrAdv::checkActive(advName): the ad point may show now.
    static inline std::function<bool(const std::string& advName)> checkActive;
    // mgrAdv::closeAdv(advName).
    static inline std::function<void(const std::string& advName)> closeAdv;
    // mgrAdv::onNativeAdvClick(advName, userData); userData is the banner panel's
    // record as localBannerUserData gives it.
    static inline std::function<void(const std::string& advName, const std::any& userData)> onNativeAdvClick;

    // --- the game-drawn native banner panel (PanelLocalBanner) --------------------
    // The open banner panel in any layer, or null.
    static inline std::function<std::shared_ptr<PanelBase>()> findLocalBanner;
    // The banner panel's userData (its last loaded ad's record).
    static inline std::function<std::any(PanelBase& banner)> localBannerUserData;

    // --- GameStatistics -----------------------------------------------------------
    // GameStatistics::statisOnStageStart(stageName, reason), no extra parameters.
    static inline std::function<void(const std::string& stageName, const std::string& reason)> statisOnStageStart;
    // GameStatistics::statisOnStageEnd(stageName, result, reason), no extra parameters.
    static inline std::function<void(const std::string& stageName, const std::string& result, const std::string& reason)>
        statisOnStageEnd;

    // --- cross-promotion ------------------------------------------------------------
    // A new, not yet created ViewJumpGameSingle view.
    static inline std::function<std::shared_ptr<ViewBase>()> createJumpGameSingle;

    static void reset() {
        isGuideAllFinished = nullptr;
        isGuideRunning = nullptr;
        dispatchAdv = nullptr;
        checkActive = nullptr;
        closeAdv = nullptr;
        onNativeAdvClick = nullptr;
        findLocalBanner = nullptr;
        localBannerUserData = nullptr;
        statisOnStageStart = nullptr;
        statisOnStageEnd = nullptr;
        createJumpGameSingle = nullptr;
    }

    // --- callers' side: the unset behaviour in one place ---------------------------
    static bool guideAllFinished() { return isGuideAllFinished ? isGuideAllFinished() : true; }
    static bool guideRunning() { return isGuideRunning ? isGuideRunning() : false; }
    static bool callDispatchAdv(const std::string& advName, bool ignoreCheck, bool showLoading) {
        return dispatchAdv ? dispatchAdv(advName, ignoreCheck, showLoading) : false;
    }
    static bool callCheckActive(const std::string& advName) { return checkActive ? checkActive(advName) : false; }
    static void callCloseAdv(const std::string& advName) {
        if (closeAdv) closeAdv(advName);
    }
    static void callOnNativeAdvClick(const std::string& advName, const std::any& userData) {
        if (onNativeAdvClick) onNativeAdvClick(advName, userData);
    }
    static std::shared_ptr<PanelBase> callFindLocalBanner() { return findLocalBanner ? findLocalBanner() : nullptr; }
    static std::any callLocalBannerUserData(PanelBase& banner) {
        return localBannerUserData ? localBannerUserData(banner) : std::any{};
    }
    static void callStatisOnStageStart(const std::string& stageName, const std::string& reason) {
        if (statisOnStageStart) statisOnStageStart(stageName, reason);
    }
    static void callStatisOnStageEnd(const std::string& stageName, const std::string& result, const std::string& reason) {
        if (statisOnStageEnd) statisOnStageEnd(stageName, result, reason);
    }
    static std::shared_ptr<ViewBase> callCreateJumpGameSingle() {
        return createJumpGameSingle ? createJumpGameSingle() : nullptr;
    }
};
