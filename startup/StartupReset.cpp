/*
 * Calls the reset of each part that start-up touches and keeps no state of its own. A part that
 * gains static state must clear it in its own reset, and a new part must be added here, or values
 * from one boot leak into the next.
 */
#include "startup/StartupReset.h"

#include "startup/Main.h"
#include "startup/PreloadAllResource.h"
#include "startup/SceneMain.h"
#include "startup/SceneSplash.h"
#include "startup/StartupTimeouts.h"
#include "startup/mgrDebug.h"
#include "ui/panels/PanelsReset.h"

#include "framework/config/CfgLoader.h"
#include "framework/mgrSound.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "progress/ProgressPanels.h"
#include "progress/guide/mgrGuide.h"
#include "progress/mgrGame.h"
#include "progress/sign/mgrInviteReward.h"
#include "progress/sign/mgrSign.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

void resetStartupState() {
    resetPanelsState();
    CfgLoader::reset();
    ResLoader::reset();
    AssetBundleManager::reset();
    mgrDownload::reset();
    mgrAdv::reset();
    mgrVideoRecorder::resetStatics();
    mgrGame::resetStatics();
    mgrGuide::reset();
    mgrSign::reset();
    mgrInviteReward::reset();
    mgrSound::reset();
    GameStatistics::reset();
    ProgressPanels::reset();
    Main::resetForTest();
    SceneSplash::reset();
    SceneMain::reset();
    PreloadAllResource::reset();
    StartupTimeouts::reset();
    // Emptied directly, since mgrDebug has no reset; a hook left from an earlier boot would
    // otherwise still be called.
    mgrDebug::openDeveloperPanel = nullptr;
}
