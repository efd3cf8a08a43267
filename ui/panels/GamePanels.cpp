#include "ui/panels/GamePanels.h"

#include "ui/panels/PanelChest.h"
#include "ui/panels/PanelDuiZhanMapChoose.h"
#include "ui/panels/PanelDuiZhanSuc.h"
#include "ui/panels/PanelDonutSingleTip.h"
#include "ui/panels/PanelEgg.h"
#include "ui/panels/boss/PanelResultMainGame.h"
#include "ui/panels/boss/PanelResultSuccessInFishBoss.h"
#include "ui/panels/PanelGuide.h"
#include "ui/panels/PanelInviteReward.h"
#include "ui/panels/PanelLaunchReward.h"
#include "ui/panels/PanelMoreMode.h"
#include "ui/panels/PanelNewSkinShop.h"
#include "ui/panels/PanelPrize.h"
#include "ui/panels/PanelSetting.h"
#include "ui/panels/PanelSign.h"
#include "ui/panels/PanelTryToPlay.h"
#include "ui/panels/PanelVipGift.h"
#include "ui/panels/ViewJumpGameSingle.h"
#include "ui/panels/native/PanelLocalBanner.h"
#include "ui/panels/native/PanelLocalInterstitial.h"

#include "framework/view/ViewServiceHooks.h"
#include "services/adv/AdvNativePanels.h"

#include "progress/guide/mgrGuide.h"

#include <memory>

namespace game_panels {

void registerOpeners() {
    PanelMoreMode::registerOpener();
    PanelNewSkinShop::registerOpener();
    PanelSetting::registerOpener();
    mgrGuide::setGuidePanel<PanelGuide>();
    // The reward panels: timed chests, sign-in, the VIP gift and the golden egg.
    PanelChest::registerOpener();
    PanelSign::registerOpener();
    PanelVipGift::registerOpener();
    PanelEgg::registerOpener();
    // The lucky chest of the prize areas, the boss results and the main game panel.
    PanelPrize::registerOpener();
    // The channel's invitation goals and side-bar reward.
    PanelInviteReward::registerOpener();
    PanelLaunchReward::registerOpener();
    // Cross-promotion: the reward list and the single icon of the panels' jump points.
    PanelTryToPlay::registerOpener();
    ViewServiceHooks::createJumpGameSingle = [] { return std::make_shared<ViewJumpGameSingle>(); };
    // The game-drawn native ads that the ad manager opens.
    AdvNativePanels::install<PanelLocalBanner, PanelLocalInterstitial>();
    // The battle mode: the map choice and the win banner.
    PanelDuiZhanMapChoose::registerOpener();
    PanelDuiZhanSuc::registerOpener();
    // The donut mode's clue tips, opened by the tip zones of its stage views.
    PanelDonutSingleTip::registerOpener();
    // The boss fights' results.
    PanelResultMainGame::registerOpener();
    PanelResultSuccessInFishBoss::registerOpener();
}

} // namespace game_panels
