/*
 * Calls the resets of the panel layer's static services one after another in a fixed order, so
 * that a further run in the same process starts from defaults.
 */
#include "ui/panels/PanelsReset.h"

#include "ui/panels/PrivacyConsent.h"
#include "ui/panels/mgrAlert.h"
#include "ui/panels/ViewTipItem.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "framework/res/QKWebRequest.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewBase.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"
#include "services/adv/AdvNativePanels.h"
#include "services/channel/ChannelAlert.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

void resetPanelsState() {
    mgrAlert::resetEffects();
    // Runs while the factory, the packages, the root and the message bus are still in place; those
    // are cleared further down.
    Director::reset();
    ViewTipItem::reset();
    ViewBase::setPackageLoader(nullptr);
    ExportViewTool::reset();
    ViewServiceHooks::reset();
    PanelBase::resetBannerState();
    AdvNativePanels::reset();
    wexa::Factory::reset();
    wexa::Package::removeAllPackages();
    wexa::Root::reset();
    QKEventDispatcher::reset();
    Pool::reset();
    FileRecord::reset();
    FileRecord::resetRecord();
    // Also affects consent, since PrivacyConsent::isAsked reads its switch from here.
    db::cop_db::resetDefaults();
    db::reset();
    mgrSdk::resetStatics();
    channel_alert::setDialog(nullptr);
    SdkBridge::resetForTest();
    QKWebRequest::reset();
    // Back to Unknown, so mayCollect() is false until decide() runs again; callbacks still waiting
    // are dropped without being run.
    PrivacyConsent::reset();
}
