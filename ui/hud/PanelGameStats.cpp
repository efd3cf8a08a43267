// The main game panel's stats: the stage title, the eat-progress bar with the energy
// marks of mode 26, the diamond fly-in and the money tip, and the messages that redraw
// the upgrade bar (money and bag changes, the upgrade machine of the stage).
#include "ui/hud/PanelGame.h"
#include "ui/hud/HudText.h"

#include "framework/utils/Tools.h"
#include "platform/kestle/Log.h"
#include "platform/tween/Ease.h"
#include "platform/wexa/Tween.h"
#include "progress/ItemChangeEvent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The energy marks of mode 26 run along a 175-pixel bar from x = -20.
constexpr float ENERGY_BAR_LENGTH = 175.0f;
constexpr float ENERGY_BAR_START = -20.0f;
constexpr float ENERGY_MARK_MAX_X = 175.0f;

float energyMarkX(float percent) { return percent / 100.0f * ENERGY_BAR_LENGTH + ENERGY_BAR_START; }

// A mode-lock item: an id from 500 to 550 written as a plain number.
bool isModeLockItem(const std::string& id) {
    if (id.empty() || id.size() > 3 || id.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(id);
    return n >= 500 && n <= 550;
}

// The free-ad groups whose showing is counted, with their ad points.
struct UpgradeAds {
    bool speed, capacity, scale;
    static UpgradeAds of(const PanelGame& p) {
        return {p.groupAdSpeed->visible(), p.groupAdCapacity->visible(), p.groupAdRadius->visible()};
    }
};

// Counts a showing of each free-ad group that shows now and did not in `before`.
void countShownUpgradeAds(const PanelGame& p, const UpgradeAds& before) {
    const UpgradeAds now = UpgradeAds::of(p);
    if (now.speed && !before.speed) mgrAdv::statisVideoShow("levelup_hole_speed");
    if (now.capacity && !before.capacity) mgrAdv::statisVideoShow("levelup_hole_capacity");
    if (now.scale && !before.scale) mgrAdv::statisVideoShow("levelup_hole_scale");
}

} // namespace

void PanelGame::refreshTitle() { hud::setText(*labelStage, std::to_string(mgrGame::getShowingStageId())); }

void PanelGame::setStageTitleVisible(bool shown) {
    labelStage->setVisible(shown);
    if (auto* caption = labelStage->parent(); caption && caption->name() == "cc_comStageTitle") caption->setVisible(shown);
}

void PanelGame::refreshEatedProgress(float value) {
    if (!std::isfinite(value)) value = 0.0f;
    progressBarEated->setValue(std::clamp(value, 0.0f, 100.0f));
    if (mgrGame::usingModeId != 26) return;
    const int stage = mgrGame::getShowingStageId();
    hud::setText(*labelMaxEnergy, std::to_string(mgrGame::getStageMaxEnergy(stage)));
    comMaxEnergy->setX(energyMarkX(mgrGame::getStageMaxEnergyRatio(stage)));
    comMaxEnergy->setVisible(true);
    comCurEnergy->setVisible(true);
    if (value == 0.0f) hud::setText(*labelCurEnergy, "0");
    // One move at a time: a newer value takes over from where the mark is.
    wexa::Tween::kill(*comCurEnergy);
    wexa::Component* mark = comCurEnergy;
    wexa::Tween::to(mark->x(), energyMarkX(value), 0.2f,
                    [mark](float x) { mark->setX(std::min(x, ENERGY_MARK_MAX_X)); }, mark)
        ->setEase(tween::Ease::Linear);
}

void PanelGame::refreshEatedProgressCount(int value) {
    if (mgrGame::usingModeId == 26) hud::setText(*labelCurEnergy, std::to_string(value));
}

void PanelGame::diamondFly() {
    // The diamonds the tip holds: "diamond1", "diamond2", ... up to the first missing one.
    std::vector<wexa::Node*> diamonds;
    while (wexa::Node* d = comDiamondTip->getChild("diamond" + std::to_string(diamonds.size() + 1)))
        diamonds.push_back(d);
    if (diamonds.empty()) return;
    comDiamondTip->setVisible(true);
    const glm::vec2 to{LRT_comDiamond->x() - 320.0f, LRT_comDiamond->y() - 360.0f};
    wexa::Component* tip = comDiamondTip;
    for (size_t i = 0; i < diamonds.size(); ++i) {
        wexa::Node* d = diamonds[i];
        const bool last = i + 1 == diamonds.size();
        wexa::Tween::kill(*d);
        d->setScale(0.0f, 0.0f);
        d->setXY(static_cast<float>(Tools::random(-100, 180)), static_cast<float>(Tools::random(-100, 180)));
        wexa::Tween::move(*d, to, 1.0f)
            ->setEase(tween::Ease::InBack)
            ->setDelay(static_cast<float>(i) * 0.05f)
            ->onComplete([d, tip, last] {
                d->setScale(0.0f, 0.0f);
                if (last) tip->setVisible(false);
            });
        wexa::Tween::scale(*d, {1.0f, 1.0f}, 0.3f)->setEase(tween::Ease::Linear);
    }
}

void PanelGame::onMsgReceiveMoney(const std::any& data) {
    const std::string* text = std::any_cast<std::string>(&data);
    if (!text) {
        kestle::Log::warning("PanelGame: MSG_RECEIVE_MONEY without a text; ignored");
        return;
    }
    comMoneyTip->setVisible(true);
    if (auto* label = dynamic_cast<wexa::Text*>(comMoneyTip->getChild("label"))) label->setText(*text);
    wexa::Tween::kill(*comMoneyTip);
    comMoneyTip->setScale(0.0f, 0.0f);
    wexa::Component* tip = comMoneyTip;
    wexa::Tween::scale(*tip, {1.0f, 1.0f}, 0.6f)->setEase(tween::Ease::OutElastic)->onComplete([tip] {
        tip->setScale(0.0f, 0.0f);
    });
}

// ---- messages that redraw the upgrade bar ----------------------------------------------------

void PanelGame::onMsgPlayerItemMoneyChange(const std::any&) {
    if (!started_) return;
    const UpgradeAds before = UpgradeAds::of(*this);
    refreshSpeed();
    refreshRadius();
    refreshHoleTime();
    refreshHolePower();
    refreshCapacity();
    refreshTimer();
    refreshShootBtnsStatus();
    countShownUpgradeAds(*this, before);
}

void PanelGame::onMsgItemChange(const std::any& data) {
    if (!started_) return;
    const auto* e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&data);
    if (!e || !*e) {
        kestle::Log::warning("PanelGame: ITEM_CHANGE without an ItemChangeEvent; ignored");
        return;
    }
    const ItemChangeEvent& ev = **e;
    if (ev.itemId == "1") {
        // Diamonds fly in only when some were gained.
        if (ev.changeCount > 0) diamondFly();
    } else if (isModeLockItem(ev.itemId)) {
        refreshStartBtns(ev.itemId);
    } else if (ev.itemId == "2") {
        refreshHolePower();
        refreshHoleTime();
        refreshRadius();
        refreshShootBtnsStatus();
    }
}

void PanelGame::onMsgEnterUpgradeMachine(const std::any&) {
    if (!started_) return;
    comUpgrade->setVisible(true);
    countShownUpgradeAds(*this, {false, false, false}); // every group that shows
}

void PanelGame::onMsgExitUpgradeMachine(const std::any&) {
    if (started_) comUpgrade->setVisible(false);
}
