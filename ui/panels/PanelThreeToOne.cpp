#include "ui/panels/PanelThreeToOne.h"

#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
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
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        if (const auto* data = std::any_cast<AdvUserData>(&d)) onMsgAdvShow(*data);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_FAIL, this, [this](const std::any& d) {
        if (const auto* data = std::any_cast<AdvUserData>(&d)) onMsgAdvFail(*data);
    });
}

void PanelThreeToOne::dispose() {
    openRequests_.clear();
    PanelBase::dispose();
}

void PanelThreeToOne::on_click_buttonSeeThree() {
    kestle::Log::info("---> on_click_buttonSeeThree");
    // The parameter names this panel's request, so the answer can be told from the
    // answer to any other request of the same ad point.
    std::string param = std::string("PanelThreeToOne#") + std::to_string(++requestSerial_);
    if (mgrAdv::dispatchAdv(ADV_NAME, param)) openRequests_.insert(std::move(param));
}

void PanelThreeToOne::on_click_buttonThreeBack() {
    kestle::Log::info("---> on_click_buttonThreeBack");
    close(false);
}

void PanelThreeToOne::onMsgAdvFail(const AdvUserData& data) {
    if (data.advName != ADV_NAME || !data.param) return;
    openRequests_.erase(*data.param);
}

void PanelThreeToOne::onMsgAdvShow(const AdvUserData& data) {
    if (data.advName != ADV_NAME) return;
    if (!data.param || openRequests_.erase(*data.param) == 0) {
        kestle::Log::warning("PanelThreeToOne: \"" + data.advName + "\" success with parameter \"" +
                             data.param.value_or("") + "\" answers no open request of this panel; nothing granted");
        return;
    }
    mgrAdv::statisVideoShow(ADV_NAME);
    doClickUpgradeThree();
    if (auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId()))
        GameStatistics::statisCommonEvent("90000", row->id, "0");
    close(false);
}

void PanelThreeToOne::doClickUpgradeThree(bool /*ignore*/) {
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
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any) { Director::openPanel<PanelThreeToOne>(); });
}
