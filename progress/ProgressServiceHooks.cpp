/*
 * Fills the service hooks with functions that capture nothing and look up the managers or their
 * static values on each call, so installing again merely replaces them with equal ones.
 */
#include "progress/ProgressServiceHooks.h"

#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/ProgressHooks.h"

void ProgressServiceHooks::install() {
    ProgressHooks::addItem = [](const std::string& itemId, int count, int reason) {
        // False tells the caller that nothing was added; true means the call was passed on, not
        // that the amount was checked.
        if (!mItem::Inst) return false;
        mItem::Inst->addItem(itemId, count, reason);
        return true;
    };
    ProgressHooks::pauseAdRefresh = [] {
        if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->pauseAdRefresh();
    };
    ProgressHooks::resumeAdRefresh = [] {
        if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->resumeAdRefresh();
    };
    ProgressHooks::usingModeId = [] { return mgrGame::usingModeId; };
    ProgressHooks::isVideoRecording = [] { return mgrVideoRecorder::isStartRecording; };
    ProgressHooks::videoLongEnoughToShare = [] {
        return mgrVideoRecorder::lastRecordVideoTime >= mgrVideoRecorder::minRecordTime;
    };
    ProgressHooks::onVideoShareSent = [] { mgrVideoRecorder::recordStatus = mgrVideoRecorder::RECORD_STATUS::PRE_RECORD; };
}
