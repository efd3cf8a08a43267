/*
 * Offers the launch reward, or the way to the side bar when it cannot be collected now.
 * leadsToSideBar makes that choice for both the button's title and its click, so the two follow
 * the same rule. onLoaded sets the title, the reward picture and the game's name artwork; a launch
 * reward result from the channel sets the button title again.
 */
#include "ui/panels/PanelLaunchReward.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/channel/mgrSdk.h"

#include <cstdio>

namespace {

// The game's published titles, in the order of their artwork nodes.
constexpr const char* TITLE_NAMES[PanelLaunchReward::TITLE_COUNT] = {
    "Borvane", "Quilmet", "Tessaro", "Plimdor", "Varnoth", "Kelspire",
    "Zandrow", "Morquel", "Fennick", "Oravint", "Lusmeer",
};

} // namespace

void PanelLaunchReward::getExportNodeNames() {
    const std::string s = getSourceName();
    for (int i = 0; i < TITLE_COUNT; ++i) {
        char field[32];
        // The node names count from 01 while the array counts from 0: index 0 binds
        // "imageGameName01" and index 9 "imageGameName10".
        std::snprintf(field, sizeof field, "imageGameName%02d", i + 1);
        ExportViewTool::bindNode(*resNode, s, field, imageGameName[static_cast<size_t>(i)]);
    }
    ExportViewTool::bindNode(*resNode, s, "nodeReward", nodeReward);
    ExportViewTool::bindButton(*resNode, s, "button", button, [this] { on_click_button(); });
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
}

void PanelLaunchReward::onLoaded() {
    refreshButtton();
    initReward();
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT, this,
                                     [this](const std::any&) { onMsgSdkLaunchRewardResult(); });
    showTitle();
}

// False only when the game was entered by the launch reward's road and the reward has not been
// collected yet; that is the one case in which the button pays.
bool PanelLaunchReward::leadsToSideBar() { return !mgrSdk::bLaunchRewardEnter || mgrGame::isGotLaunchReward(); }

void PanelLaunchReward::refreshButtton() {
    if (button) button->setTitle(leadsToSideBar() ? "进入侧边栏" : "领取奖励");
}

void PanelLaunchReward::initReward() {
    auto skin = db::skin_template_db(rewardSkinId);
    // A missing row is only logged: the picture gets an empty address and the panel stays usable.
    if (!skin) kestle::Log::warning("PanelLaunchReward: no skin_template_db row " + rewardSkinId);
    if (nodeReward) nodeReward->setUrl(skin ? skin->icon : "");
}

// Compares the whole name, case included, and gives -1 for a name not in the table.
int PanelLaunchReward::titleIndexOf(const std::string& gameName) {
    for (int i = 0; i < TITLE_COUNT; ++i)
        if (gameName == TITLE_NAMES[i]) return i;
    return -1;
}

void PanelLaunchReward::showTitle() {
    const int i = mgrSdk::baseChannelInfo ? titleIndexOf(mgrSdk::baseChannelInfo->gameName) : -1;
    if (i == 0) {
        if (imageGameName[0]) imageGameName[0]->setVisible(true);
        return;
    }
    // Only the first artwork is ever hidden here; the others are only switched on. "Tessaro" has
    // index 2, so imageGameName01 is hidden and imageGameName03 shown. An unknown name, or no
    // channel info, hides the first and shows none.
    if (imageGameName[0]) imageGameName[0]->setVisible(false);
    if (i > 0 && imageGameName[static_cast<size_t>(i)]) imageGameName[static_cast<size_t>(i)]->setVisible(true);
}

void PanelLaunchReward::onMsgSdkLaunchRewardResult() { refreshButtton(); }

void PanelLaunchReward::on_click_button() {
    kestle::Log::info("---> on_click_button");
    // Decided anew at each tap. The side bar road leaves the panel open, so a result arriving
    // later can still change the button; collecting the reward closes it.
    if (leadsToSideBar()) {
        mgrSdk::navigateLaunchRewardScene();
        return;
    }
    mgrGame::getLaunchReward();
    close(false);
}

void PanelLaunchReward::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelLaunchReward::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelLaunchReward>(std::move(c)); });
}
