// Puts the game's side of the SDK channel back to its start values, for fixtures that
// run the game's services against the in-process SDK.
#pragma once
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/ProgressHooks.h"

namespace channel_test {

inline void resetGameServices() {
    QKEventDispatcher::reset();
    Pool::reset();
    FileRecord::reset();
    FileRecord::resetRecord();
    db::cop_db::resetDefaults();
    db::reset();
    mgrSdk::resetStatics();
    mgrAdv::reset();
    mgrSound::reset();
    GameStatistics::reset();
    mgrVideoRecorder::resetStatics();
    ProgressHooks::reset();
    SdkBridge::resetForTest();
}

} // namespace channel_test
