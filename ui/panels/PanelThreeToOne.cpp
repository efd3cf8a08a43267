/*
 * Turns one watched video into a boost of the hole. The tap on buttonSeeThree files a request in
 * requests_, and the success event leads through onMsgAdvShow to doClickUpgradeThree, after which
 * the panel closes. The back button closes it without a boost.
 */
#include "ui/panels/PanelThreeToOne.h"

#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

void PanelThreeToOne::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "groupBtns", groupBtns);
    ExportViewTool::bindButton(*resNode, src, "buttonSeeThree", buttonSeeThree, [this] { on_click_buttonSeeThree(); });
    ExportViewTool::bindButton(*resNode, src, "buttonThreeBack", buttonThreeBack,
                               [this] { on_click_buttonThreeBack(); });
}

void PanelThreeToOne::onLoaded() {
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& data) { onMsgAdvShow(data); });
}

void PanelThreeToOne::on_click_buttonSeeThree() {
    kestle::Log::info("---> on_click_buttonSeeThree");
    requests_.ask(ADV_NAME);
}

void PanelThreeToOne::on_click_buttonThreeBack() {
    kestle::Log::info("---> on_click_buttonThreeBack");
    close(false);
}

void PanelThreeToOne::onMsgAdvShow(const AdvUserData& data) {
    // Must stay ahead of everything else: past this line the boost is granted without further
    // checks.
    if (!requests_.answers(data, ADV_NAME)) return;
    mgrAdv::statisVideoShow(ADV_NAME);
    doClickUpgradeThree();
    // A stage without a view row only loses the statistics event; the boost has already been
    // given.
    if (auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId()))
        GameStatistics::statisCommonEvent("90000", row->id, "0");
    close(false);
}

void PanelThreeToOne::doClickUpgradeThree(bool /*ignore*/) {
    // Read when the video is answered, not when the panel opens, so the mode in use at that moment
    // picks the kind of boost.
    const int mode = mgrGame::usingModeId;
    if (mode == 26 || mode == 28) {
        mgrGame::addFishBossStagingAppendHoleScaleLevel(3);
        mgrGame::addFishBossStagingAppendHoleSpeedLevel(2);
    } else {
        mgrGame::upgradeHoleSpeedLevel(1);
        mgrGame::upgradeHoleScaleLevel(false, 1);
    }
    // The magnet is on while the item is 0; with none held nothing is taken.
    if (mItem::Inst) mItem::Inst->subItem(MAGNET_ITEM_ID, 1, -1);
}

void PanelThreeToOne::registerOpener() {
    // Any context passed by the caller is dropped.
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any) { Director::openPanel<PanelThreeToOne>(); });
}
