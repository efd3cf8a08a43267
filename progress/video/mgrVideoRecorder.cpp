// Screen-recording state (see mgrVideoRecorder.h).
#include "progress/video/mgrVideoRecorder.h"

#include "progress/ProgressServiceHooks.h"

#include "framework/config/cop_db.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/ComponentRegistry.h"
#include "services/channel/mgrSdk.h"

KESTLE_COMPONENT(mgrVideoRecorder) {}

void mgrVideoRecorder::onCreated() {
    ProgressServiceHooks::install();
    // One tick for the whole process, even if the behaviour is made again.
    s_tick.stop();
    // The tick may run before any recording exists, since it returns at once while
    // isStartRecording is false.
    s_tick = Timer::callLoop(1.0f, [] { tick(); });
    loadUserSwitch();
}

void mgrVideoRecorder::loadUserSwitch() {
    auto saved = FileRecord::getData(RECORD_VIDEO_KEY);
    // With nothing saved the switch defaults to on, and that choice is written so later loads find
    // "1".
    if (!saved || saved->empty()) {
        _userOpenVideoRecord = true;
        FileRecord::setData(RECORD_VIDEO_KEY, "1");
        return;
    }
    // Only the exact text "1" means on; other text reads as off.
    _userOpenVideoRecord = *saved == "1";
}

bool mgrVideoRecorder::isSupportRecord() { return isCopOpenVideoRecord() && getUserOpenVideoRecord(); }

bool mgrVideoRecorder::isCopOpenVideoRecord() { return db::cop_db::isSupportRecordShare; }

bool mgrVideoRecorder::getUserOpenVideoRecord() { return _userOpenVideoRecord; }

void mgrVideoRecorder::setUserOpenVideoRecord(bool isOpen) {
    _userOpenVideoRecord = isOpen;
    FileRecord::setData(RECORD_VIDEO_KEY, isOpen ? "1" : "0");
}

void mgrVideoRecorder::startRecordGameVideo() {
    // A second start during a recording is ignored, so it cannot set the running count back to 0.
    if (!isSupportRecord() || isStartRecording) return;
    isStartRecording = true;
    lastRecordVideoTime = 0;
    mgrSdk::recordGameVideo("start", requestDurationTime);
    recordStatus = RECORD_STATUS::RECORDING;
}

void mgrVideoRecorder::stopRecordGameVideo() {
    if (!isSupportRecord() || !isStartRecording) return;
    isStartRecording = false;
    mgrSdk::recordGameVideo("stop", requestDurationTime);
    // lastRecordVideoTime is kept, because canShareVideoRecord measures the finished clip by it
    // until the next start.
    recordStatus = RECORD_STATUS::RECORD_FINISH;
}

bool mgrVideoRecorder::canShareVideoRecord(bool shareMode) {
    // A count of 7 is enough for a plain share, which needs 5, but not for share mode, which needs
    // 15.
    return isSupportRecord() && lastRecordVideoTime >= getShareVideoMinRecordTime(shareMode);
}

int32_t mgrVideoRecorder::getShareVideoMinRecordTime(bool shareMode) {
    return shareMode ? minStageRecordTime : minRecordTime;
}

void mgrVideoRecorder::tick() {
    if (!isStartRecording) return;
    // The loop is not restarted with each recording, so the first count can come less than a
    // second after the start.
    ++lastRecordVideoTime;
    if (lastRecordVideoTime >= maxRecordTime) stopRecordGameVideo();
}

void mgrVideoRecorder::resetStatics() {
    // The loop is stopped before its handle is replaced. The player's switch goes back to its
    // initial false, not to the true that loadUserSwitch picks when nothing is saved.
    s_tick.stop();
    s_tick = Timer();
    recordStatus = RECORD_STATUS::PRE_RECORD;
    isStartRecording = false;
    _userOpenVideoRecord = false;
    lastRecordVideoTime = 0;
}
