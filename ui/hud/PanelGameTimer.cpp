// The main game panel's one-second refresh: which rewarded-ad buttons show, the
// cooldown labels of the boosts, the chest countdowns, and the chest offer.
#include "ui/hud/PanelGame.h"
#include "ui/hud/HudText.h"

#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "progress/ItemAmount.h"
#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

bool modeIn(int mode, std::initializer_list<int> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Narrows by saturating: 3000000000 becomes 2147483647 instead of wrapping to a negative time.
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Gives null when the child is not a Text, so both callers test the result.
wexa::Text* labelOf(wexa::Button* button) { return dynamic_cast<wexa::Text*>(button->getChild("label")); }

// A boost button's cooldown label: shown while its item is used up, with the time to
// the item's next regeneration ("00:00" once that second has passed).
void drawCooldown(wexa::Button* button, const char* item) {
    wexa::Text* label = labelOf(button);
    if (!label) return;
    const bool cooling = progress::itemAmount(item) < 1;
    label->setVisible(cooling);
    if (!cooling) return;
    // `next` is a point in time, so the current second is subtracted: 1000 at second 940 leaves
    // 60. Without the regeneration instance it is 0, which counts as already passed.
    const int64_t next = mAutoIncreaseItem::Inst ? mAutoIncreaseItem::Inst->getNextTime(item) : 0;
    hud::setText(*label, Tools::formatTime(clampToInt(next - Tools::nowSecond())));
}

void drawChest(wexa::Button* button, const char* item, int64_t openTime) {
    // A hidden chest is skipped, so its label keeps its old state until a refresh finds the button
    // visible.
    if (!button->visible()) return;
    wexa::Text* label = labelOf(button);
    if (!label) return;
    // Unlike the boosts, `openTime` is already the time left and is formatted as it is. The label
    // shows only while the item is used up and time remains.
    label->setVisible(progress::itemAmount(item) <= 0 && openTime > 0);
    hud::setText(*label, Tools::formatTime(clampToInt(openTime)));
}

} // namespace

// Sets button visibility first, then the labels, and offers the chest last. Money changes also
// call it, so it can run more often than once a second and each step must bear repeating.
void PanelGame::refreshTimer() {
    if (!started_) return;
    const int mode = mgrGame::usingModeId;
    const bool switchOff = db::cop_db::b_click_setting_show_debug != 1;
    // The reset button's visibility stands for the start page here, so it must be up to date
    // before this runs.
    const bool startPage = (mode == 26 || mode == 28) && buttonResetStage->visible();
    // An exclusion list: a mode not named here gets the capacity buttons, so a new mode without
    // them has to be added.
    const bool capacityModes = !modeIn(mode, {11, 12, 13, 14, 15, 18, 19, 20, 22, 24, 26, 28, 31});
    const bool timeModes = modeIn(mode, {14, 20, 24});

    // Each button: its condition, then the ad manager's (stable) answer.
    auto show = [this](wexa::Button* button, const char* point, bool condition) {
        // The ad manager is asked only when the button's own condition holds.
        button->setVisible(condition && adPointActive(point));
    };
    show(buttonHaveAttractAd, "have_attract", timeModes || startPage);
    show(buttonInfiniteCapacityAd, "infinite_capacity", capacityModes && switchOff);
    show(buttonCapacityAd, "add_capacity", capacityModes && switchOff);
    show(buttonHoleScaleAd, "add_hole_scale", startPage && switchOff && !isFishBossFight);
    show(buttonHoleUpSell, "up_sold_money", !modeIn(mode, {18, 19, 26, 28, 31}) && !isFishBossFight && switchOff);
    show(buttonAdAddTime, "add_time", timeModes && switchOff);
    show(buttonAdAddSpeed, "ad_add_speed", startPage && switchOff);
    // The mode 18 and 19 buttons depend on the mode and their ad point alone, not on `switchOff`.
    show(buttonXiFuAd, "mode18_xi_fu", mode == 18);
    show(buttonMode18AddSpeedAd, "mode18_ad_speed", mode == 18);
    show(buttonSuperDoubleMode19, "mode19_attr_double", mode == 19);

    // Each button is paired with the item whose amount and next regeneration drive its label.
    // Labels are updated even on hidden buttons.
    drawCooldown(buttonCapacityAd, "701");
    drawCooldown(buttonHoleScaleAd, "702");
    drawCooldown(buttonHoleUpSell, "703");
    drawCooldown(buttonInfiniteCapacityAd, "704");
    drawCooldown(buttonXiFuAd, "705");
    drawCooldown(buttonMode18AddSpeedAd, "706");
    drawCooldown(buttonSuperDoubleMode19, "707");
    drawCooldown(buttonShootAutoPressSpeed, "708");
    drawCooldown(buttonHaveAttractAd, "830");

    // Chest visibility is not decided in this method; only the countdowns of visible chests are
    // drawn.
    drawChest(buttonSilverChest, "803", mgrGame::getChest1DialogOpenTime());
    drawChest(buttonGoldChest, "804", mgrGame::getChest2DialogOpenTime());
    drawChest(buttonDiamondChest, "805", mgrGame::getChest3DialogOpenTime());

    mgrGame::tryAlertChestDialog();
}

void PanelGame::onMsgRefreshSmallManLeftTime(const std::any& data) {
    const std::string* text = std::any_cast<std::string>(&data);
    // Data that is not a string is ignored, and `bound_` guards the label against messages that
    // come too early.
    if (bound_ && text) hud::setText(*lableSmallManLeftTime, *text);
}

void PanelGame::onMsgSmallManNonLeftTime(const std::any&) {
    if (bound_) hud::setText(*lableSmallManLeftTime, "00:00");
}

void PanelGame::onMsgRefreshDonutCollectionTip(const std::any& data) {
    if (const auto* text = std::any_cast<std::string>(&data)) refreshDonutCollectionTip(*text);
}

void PanelGame::refreshDonutCollectionTip(const std::string& text) {
    // Checked here rather than in the message handler, so direct calls are covered as well.
    if (!bound_) return;
    if (auto* n = dynamic_cast<wexa::Text*>(comDonutCollectTip->getChild("labelNum"))) hud::setText(*n, text);
}
