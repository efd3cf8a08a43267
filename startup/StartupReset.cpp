#include "startup/StartupReset.h"

#include "startup/Main.h"
#include "startup/PreloadAllResource.h"
#include "startup/SceneMain.h"
#include "startup/SceneSplash.h"
#include "startup/StartupTimeouts.h"
#include "startup/mgrDebug.h"
#include "ui/panels/PrivacyConsent.h"
#include "ui/panels/ViewTipItem.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/QKWebRequest.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewBase.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"
#include "progress/ProgressPanels.h"
#include "progress/guide/mgrGuide.h"
#include "progress/mgrGame.h"
#include "progress/sign/mgrInviteReward.h"
#include "progress/sign/mgrSign.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/ChannelAlert.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

void resetStartupState() {
    Director::reset();
    ViewTipItem::reset();
    ViewBase::setPackageLoader(nullptr);
    ExportViewTool::reset();
    ViewServiceHooks::reset();
    PanelBase::resetBannerState();
    wexa::Factory::reset();
    wexa::Package::removeAllPackages();
    wexa::Root::reset();
    QKEventDispatcher::reset();
    Pool::reset();
    FileRecord::reset();
    FileRecord::resetRecord();
    db::cop_db::resetDefaults();
    db::reset();
    CfgLoader::reset();
    ResLoader::reset();
    AssetBundleManager::reset();
    mgrDownload::reset();
    QKWebRequest::reset();
    mgrSdk::resetStatics();
    mgrAdv::reset();
    mgrVideoRecorder::resetStatics();
    mgrGame::resetStatics();
    mgrGuide::reset();
    mgrSign::reset();
    mgrInviteReward::reset();
    mgrSound::reset();
    GameStatistics::reset();
    ProgressPanels::reset();
    channel_alert::setDialog(nullptr);
    SdkBridge::resetForTest();
    Main::resetForTest();
    SceneSplash::reset();
    SceneMain::reset();
    PreloadAllResource::reset();
    PrivacyConsent::reset();
    StartupTimeouts::reset();
    mgrDebug::openDeveloperPanel = nullptr;
}
