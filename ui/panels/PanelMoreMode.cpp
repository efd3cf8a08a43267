/*
 * Builds the table of start buttons, binds each entry to its node, then decides which are shown,
 * how they are marked and in which list they stand. The order of the entries matters, because
 * refreshStartBtns runs the ad check once for each of them in that order. getExportNodeNames has
 * to run before onLoaded, which fills modeBtnList from the bound pointers. A tap carries the mode
 * number to the game panel held weakly in ctx, and this panel closes whether or not that one still
 * exists.
 */
#include "ui/panels/PanelMoreMode.h"

#include "ui/hud/PanelGame.h"

#include "framework/config/cop_db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>

namespace {

// Mode 13 gives "unlock_game_mode13"; its ordinary and its top-row button share this one ad point.
std::string advNameOf(int mode) { return "unlock_game_mode" + std::to_string(mode); }

bool listed(const std::vector<int>& list, int mode) { return std::find(list.begin(), list.end(), mode) != list.end(); }

void setButtonChildVisible(wexa::Button* button, const char* child, bool visible) {
    if (!button) return;
    if (wexa::Node* n = button->getChild(child)) n->setVisible(visible);
}

bool childVisible(wexa::Button* button, const char* child) {
    wexa::Node* n = button ? button->getChild(child) : nullptr;
    return n && n->visible();
}

} // namespace

PanelMoreMode::PanelMoreMode() {
    for (int m = 1; m <= MODE_COUNT; ++m) {
        buttons.push_back({"buttonStartMode" + std::to_string(m), m, false});
        if (m == 13) buttons.push_back({"buttonStartMode13_top", 13, true});
        if (m == 14) buttons.push_back({"buttonStartMode14_top", 14, true});
    }
    // 13-top is decided before 12.
    std::iter_swap(buttons.begin() + 11, buttons.begin() + 12);
    // Indexes 11 to 13 start as 12, 13, 13-top; the first swap makes them 13, 12, 13-top and this
    // one 13, 13-top, 12. Both swaps go by position, so an entry inserted ahead of them would make
    // them move the wrong buttons.
    std::iter_swap(buttons.begin() + 12, buttons.begin() + 13);
}

void PanelMoreMode::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "comModeBtns", comModeBtns);
    for (ModeButton& b : buttons) {
        const std::string node = b.node;
        const int mode = b.mode;
        // The click handler copies the node name and the mode, so it does not depend on the entry
        // staying in its place in the vector.
        ExportViewTool::bindButton(*resNode, s, node, b.button, [this, node, mode] {
            kestle::Log::info("---> on_click_" + node);
            onClickModeBtn(mode);
        });
    }
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindNode(*resNode, s, "btnModeList", btnModeList);
    // The top row is optional.
    topBtnModeList = dynamic_cast<wexa::List*>(ExportViewTool::findExportNode(*resNode, "topBtnModeList"));
}

wexa::Button* PanelMoreMode::buttonOf(const std::string& node) const {
    for (const ModeButton& b : buttons)
        if (b.node == node) return b.button;
    return nullptr;
}

void PanelMoreMode::onLoaded() {
    if (const auto* c = std::any_cast<PanelMoreModeContext>(&context)) ctx = *c;
    modeBtnList.clear();
    // Missing buttons are stored as null and not skipped; otherwise every later mode would slip
    // from its index N - 1, which refreshStartBtns relies on.
    for (int m = 1; m <= MODE_COUNT; ++m) modeBtnList.push_back(buttonOf("buttonStartMode" + std::to_string(m)));
    refreshStartBtns();
}

void PanelMoreMode::refreshStartBtns() {
    for (ModeButton& b : buttons) {
        if (!b.button) continue;
        const std::string adv = advNameOf(b.mode);
        const auto& list = b.top ? db::cop_db::more_mode_top_btn_show : db::cop_db::more_mode_btn_show;
        // The list is looked at only once the ad check said yes (the check draws a
        // random number, so it runs for every button, listed or not).
        const bool visible = mgrAdv::checkActive(adv) && listed(list, b.mode);
        b.button->setVisible(visible);
        // The lock item of mode 13 is "513". Without an mItem instance every mode counts as
        // unlocked.
        const bool locked = mItem::Inst && mItem::Inst->getItemAmount(std::to_string(500 + b.mode)) > 0;
        setButtonChildVisible(b.button, "spriteAdIcon", locked);
        // Reads the icon's state back from the node, so a button that has no "spriteAdIcon" child
        // gets no badge even when its mode is locked.
        setButtonChildVisible(b.button, "newFlag", childVisible(b.button, "spriteAdIcon"));
        if (visible && locked) mgrAdv::statisVideoShow(adv);
    }
    // Moving each visible button to the end in turn produces the configured order: 5, 2, 9 ends as
    // 5, 2, 9. A value listed twice keeps its last place. Values outside 1 to MODE_COUNT are
    // skipped, as they would index past modeBtnList.
    if (btnModeList)
        for (int v : db::cop_db::more_mode_btn_show) {
            if (v < 1 || v > MODE_COUNT) continue;
            wexa::Button* b = modeBtnList[static_cast<size_t>(v - 1)];
            if (b && b->visible()) btnModeList->addChild(*b); // moves it to the end
        }
    // modeBtnList has no top-row buttons, so these are looked up in comModeBtns by their full node
    // name, "CC_" prefix included.
    if (topBtnModeList && comModeBtns)
        for (int v : db::cop_db::more_mode_top_btn_show) {
            wexa::Node* b = comModeBtns->getChild("CC_buttonStartMode" + std::to_string(v) + "_top");
            if (b && b->visible()) topBtnModeList->addChild(*b);
        }
    // A list lays its children out when it scrolls; the moved buttons take their places.
    for (wexa::List* l : {btnModeList, topBtnModeList})
        if (l) l->setScrollPos(0);
    refreshCurrStartModeFlag();
}

// Compares by mode and not by node, so the ordinary and the top button of mode 13 or 14 are
// flagged together.
void PanelMoreMode::refreshCurrStartModeFlag() {
    for (const ModeButton& b : buttons) setButtonChildVisible(b.button, "currFlag", mgrGame::usingModeId == b.mode);
}

void PanelMoreMode::onClickModeBtn(int mode) {
    if (auto game = ctx.panelGame.lock()) game->doClickModeBtn(mode);
    else kestle::Log::warning("PanelMoreMode: no main game panel to start mode " + std::to_string(mode));
    close(false);
}

void PanelMoreMode::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    QKEventDispatcher::DispatchEvent("MSG_SHOW_GAME_MODE_COM");
    close(false);
}

void PanelMoreMode::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanelByWait<PanelMoreMode>(std::move(c)); });
}
