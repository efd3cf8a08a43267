// The progress state's answers to the game services. The services sit below the
// progress layer, yet a few of their steps reach the player's state: channel grants and
// redeem codes fill the item bag, a rewarded video pauses item regeneration, ad
// statistics carry the game mode in use, a video share reads and resets the recorder.
// Those calls go through these slots, which the progress layer installs when its first
// manager is created (ProgressServiceHooks::install):
//
//   ProgressHooks::addItem = [](const std::string& itemId, int count, int reason) { ...; return true; };
//
// An unset slot answers as a game without that state: no item bag (a grant is refused),
// nothing to pause or resume, mode -1, no recording and no clip long enough to share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct ProgressHooks {
    // mItem::addItem(itemId, count, reason); false when there is no item bag.
    static inline std::function<bool(const std::string& itemId, int count, int reason)> addItem;
    // mAutoIncreaseItem::pauseAdRefresh / resumeAdRefresh of every regenerating item.
    static inline std::function<void()> pauseAdRefresh;
    static inline std::function<void()> resumeAdRefresh;
    // mgrGame::usingModeId.
    static inline std::function<int32_t()> usingModeId;
    // mgrVideoRecorder: a recording runs; the last one is long enough to share; a share
    // was sent (the recorder goes back to PRE_RECORD).
    static inline std::function<bool()> isVideoRecording;
    static inline std::function<bool()> videoLongEnoughToShare;
    static inline std::function<void()> onVideoShareSent;

    static bool callAddItem(const std::string& itemId, int count, int reason) {
        return addItem ? addItem(itemId, count, reason) : false;
    }
    static void callPauseAdRefresh() {
        if (pauseAdRefresh) pauseAdRefresh();
    }
    static void callResumeAdRefresh() {
        if (resumeAdRefresh) resumeAdRefresh();
    }
    static int32_t callUsingModeId() { return usingModeId ? usingModeId() : -1; }
    static bool callIsVideoRecording() { return isVideoRecording ? isVideoRecording() : false; }
    static bool callVideoLongEnoughToShare() { return videoLongEnoughToShare ? videoLongEnoughToShare() : false; }
    static void callOnVideoShareSent() {
        if (onVideoShareSent) onVideoShareSent();
    }

    static void reset() {
        addItem = nullptr;
        pauseAdRefresh = nullptr;
        resumeAdRefresh = nullptr;
        usingModeId = nullptr;
        isVideoRecording = nullptr;
        videoLongEnoughToShare = nullptr;
        onVideoShareSent = nullptr;
    }
};
