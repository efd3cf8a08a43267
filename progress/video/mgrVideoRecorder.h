// mgrVideoRecorder: the game's side of screen recording. The channel SDK records; this
// keeps whether recording is allowed (the remote switch isSupportRecordShare and the
// player's own switch, saved as "1"/"0" under "RECORD_VIDEO_KEY"), whether a recording
// runs, how many whole seconds it has run, and whether the clip is long enough to share.
//
//   mgrVideoRecorder::startRecordGameVideo();          // asks the channel to record
//   ...
//   mgrVideoRecorder::stopRecordGameVideo();
//   if (mgrVideoRecorder::canShareVideoRecord(false)) mgrSdk::shareVideo(...);
//
// The behaviour lives on Main's persistent object; when it wakes it loads the player's
// switch and starts a one-second tick (timer service time, so it pauses with the app)
// that counts the running recording and stops it at maxRecordTime. State is static.
#pragma once
#include "framework/timer/Timer.h"
#include "platform/kestle/Component.h"

#include <cstdint>

class mgrVideoRecorder : public kestle::Behaviour {
public:
    enum class RECORD_STATUS : int32_t { PRE_RECORD = 1, RECORDING = 2, RECORD_FINISH = 3 };

    static constexpr const char* RECORD_VIDEO_KEY = "RECORD_VIDEO_KEY";
    static constexpr int32_t minRecordTime = 5;       // seconds needed to share
    static constexpr int32_t minStageRecordTime = 15; // seconds needed in share mode
    static constexpr int32_t maxRecordTime = 60;      // a recording stops by itself here
    // The length every start and stop request asks the channel for.
    static constexpr float requestDurationTime = 120;

    static inline RECORD_STATUS recordStatus = RECORD_STATUS::PRE_RECORD;
    static inline bool isStartRecording = false;
    static inline bool _userOpenVideoRecord = false;
    static inline int32_t lastRecordVideoTime = 0;

    void onCreated() override;

    static bool isSupportRecord();
    static bool isCopOpenVideoRecord();
    static bool getUserOpenVideoRecord();
    static void setUserOpenVideoRecord(bool isOpen);
    static void startRecordGameVideo();
    static void stopRecordGameVideo();
    static bool canShareVideoRecord(bool shareMode);
    static int32_t getShareVideoMinRecordTime(bool shareMode);

    // The one-second tick (public so the timer and tests call the same thing).
    static void tick();

    // Tests: initial values, no tick running.
    static void resetStatics();

private:
    static void loadUserSwitch();
    static inline Timer s_tick;
};
