// The shooter mode's (31) HUD: the four unit buttons (add, merge, bigger range, faster
// rate) with their prices and ad icons, and the kill counter.
//
// A unit button's ad icon shows when its own ad point is active and the money falls
// short, and a clickShoot on the icon requests that same point, so the icon shown always
// leads to the ad or, without it, to the paid purchase.
#include "ui/hud/HudText.h"
#include "ui/hud/PanelGame.h"
#include "ui/panels/mgrAlert.h"

#include "modes/shooter/ShooterLevelViewScript.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "gameplay/stage/stageBase.h"
#include "platform/kestle/Log.h"
#include "progress/ProgressTables.h"
#include "services/adv/mgrAdv.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Third argument of the price lookup: adding and merging units use this factor, while the bigger
// and faster upgrades use the one below.
constexpr int kUnitFactor = 1;
constexpr int kLevelFactor = 3;

// One unit button's nodes and its ad point.
struct ShootButton {
    // Pointers to members rather than to nodes, so the table can be constant and the helpers below
    // apply an entry to whichever panel they are given, as in `p.*b.adGroup`.
    ScaleButton* PanelGame::*button;
    wexa::Text* PanelGame::*costText;
    wexa::Group* PanelGame::*costGroup;
    wexa::Group* PanelGame::*adGroup;
    const char* adPoint;
};

const ShootButton kAdd{&PanelGame::buttonShootAddUnit, &PanelGame::labelCostShootAddUnit,
                       &PanelGame::groupCostShootAddUnit, &PanelGame::groupAdShootAddUnit, "shoot_coin_add_unit"};
const ShootButton kMerge{&PanelGame::buttonShootMergeUnit, &PanelGame::labelCostShootMergeUnit,
                         &PanelGame::groupCostShootMergeUnit, &PanelGame::groupAdShootMergeUnit, "shoot_coin_merge_unit"};
const ShootButton kBigger{&PanelGame::buttonShootBiggerUnit, &PanelGame::labelCostShootBiggerUnit,
                          &PanelGame::groupCostShootBiggerUnit, &PanelGame::groupAdShootBiggerUnit, "shoot_coin_add_scale"};
const ShootButton kFaster{&PanelGame::buttonShootFasterUnit, &PanelGame::labelCostShootFasterUnit,
                          &PanelGame::groupCostShootFasterUnit, &PanelGame::groupAdShootFasterUnit, "shoot_coin_add_speed"};

// to_chars writes the shortest text that reads back as the same float, so 0.5f gives "0.5" without
// padding zeros. It adds no terminator, which is why the string is built from the range up to
// `end`.
std::string floatText(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// The table's distance is scaled by 100 and rounded down, so 1.5 reads as 150m. A level without a
// row reads as 0m.
std::string rangeText(int level) {
    auto row = db::shoot_scale_db(std::to_string(level));
    return "射距:" + std::to_string(row ? static_cast<int>(std::floor(row->shootDistance * 100.0f)) : 0) + "m";
}

// The gap is printed unscaled in seconds, so a smaller number means faster fire. A level without a
// row reads as 0s.
std::string rateText(int level) {
    auto row = db::shoot_gap_db(std::to_string(level));
    return "射速:" + floatText(row ? row->shootGap : 0.0f) + "s";
}

void hideGroups(PanelGame& p, const ShootButton& b) {
    (p.*b.adGroup)->setVisible(false);
    (p.*b.costGroup)->setVisible(false);
}

// Cost text and groups for `price`; without a price only the cost group shows, empty.
void drawPrice(PanelGame& p, const ShootButton& b, const std::optional<ItemMoney>& price) {
    // A stage without a price hides both groups and leaves the old text in place. With the ad
    // group hidden, a click goes to the purchase, which refuses on the same missing price.
    if (!price) {
        kestle::Log::warning("PanelGame: no shooter price on stage " + std::to_string(mgrGame::getShowingStageId()));
        hideGroups(p, b);
        return;
    }
    // Exactly one of the two groups shows. The ad point is asked only when the money falls short;
    // if it is inactive the price stays visible, and a click then ends in the not-enough-coins
    // alert.
    const bool ad = !mgrGame::isPlayerItemMoneyEnough(*price) && p.adPointActive(b.adPoint);
    (p.*b.adGroup)->setVisible(ad);
    (p.*b.costGroup)->setVisible(!ad);
    hud::setText(*(p.*b.costText), PanelGame::upgradePriceText(*price));
}

// Counts 0 and 1 both give ratio level 1, then the level follows the count: 2 gives 2, 5 gives 5.
// The ratio lookup therefore never gets a level below 1 from here.
int unitRatioLevel(int count) { return count < 2 ? 1 : count; }

// The choice follows what the last redraw left on screen and does not check the money again. `buy`
// is a plain function pointer, so only lambdas without captures can be passed.
void clickShoot(PanelGame& p, const ShootButton& b, void (*buy)(PanelGame&)) {
    if ((p.*b.adGroup)->visible()) mgrAdv::dispatchAdv(b.adPoint);
    else buy(p);
}

} // namespace

// Scales the showing stage's base price by the upgrade ratio, then lets adaptItemMoneyPrice settle
// number and unit: a base of 10 with ratio 3 passes on 30 in the base's unit. The result is empty
// when the stage has no base price, so callers must test it before use. Drawing and buying both
// come through here, which keeps the shown and the charged price on one formula.
std::optional<ItemMoney> PanelGame::shootPrice(int ratioLevel, int factor) {
    const auto base = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(), 1, factor);
    if (!base) return std::nullopt;
    return mgrGame::adaptItemMoneyPrice(base->pirce * static_cast<float>(mgrGame::getShootUpgradeRatio(ratioLevel)),
                                        base->unit);
}

// Walks from the stage object to its stageBase, then to the current view and its script. Any
// missing link gives null, which callers must handle. It is looked up on each call, so a replaced
// stage view is picked up without a cached pointer going stale.
ShooterLevelViewScript* PanelGame::shooterView() const {
    auto* stage = stageObject.get();
    auto* base = stage ? stage->getComponentInChildren<stageBase>(true) : nullptr;
    auto* view = base ? base->currStageViewObject.get() : nullptr;
    return view ? view->getComponent<ShooterLevelViewScript>() : nullptr;
}

void PanelGame::refreshShootBtnsStatus() {
    // The money and item messages call this in other modes too, so the guard keeps the shooter
    // buttons untouched there.
    if (mgrGame::usingModeId != 31) return;
    buttonShootAddUnit->setVisible(true);
    // These are the defaults without a view: add shows, merge hides. With a view, its own answers
    // replace them; a negative merge level means there is nothing to merge.
    buttonShootMergeUnit->setVisible(false);
    if (auto* view = shooterView()) {
        buttonShootMergeUnit->setVisible(view->getCanMergeShooterLv() >= 0);
        buttonShootAddUnit->setVisible(view->canAddShooter());
    }
    buttonShootBiggerUnit->setVisible(true);
    buttonShootFasterUnit->setVisible(true);
    refreshShootAddUnit();
    refreshShootMergeUnit();
    refreshShootBiggerUnit();
    refreshShootFasterUnit();
}

void PanelGame::refreshShootAddUnit() {
    auto* view = shooterView();
    // Without a view the count is taken as 0, so the price of ratio level 1 is drawn.
    drawPrice(*this, kAdd, shootPrice(unitRatioLevel(view ? view->_addedShooterCount : 0), kUnitFactor));
}

void PanelGame::refreshShootMergeUnit() {
    auto* view = shooterView();
    // Nothing needs drawing here, since refreshShootBtnsStatus hides the merge button in both of
    // these cases.
    if (!view || view->getCanMergeShooterLv() < 0) return;
    drawPrice(*this, kMerge, shootPrice(unitRatioLevel(view->_mergeedShooterCount), kUnitFactor));
}

void PanelGame::refreshShootBiggerUnit() {
    const int level = mgrGame::getShootScaleLevel();
    // Price and range text describe the level to be bought, not the one owned: at level 4 the
    // button shows row 5. At the last level there is no next row, so the prices go and the current
    // range stays.
    if (!progress::tables::hasShootScaleRow(level + 1)) {
        hideGroups(*this, kBigger);
        hud::setText(*labelInfoShootBiggerUnit, rangeText(level));
        return;
    }
    drawPrice(*this, kBigger, shootPrice(level + 1, kLevelFactor));
    hud::setText(*labelInfoShootBiggerUnit, rangeText(level + 1));
}

void PanelGame::refreshShootFasterUnit() {
    const int level = mgrGame::getShootSpeedLevel();
    // Same scheme as the range button, but the next level is looked up in the gap table.
    if (!progress::tables::hasShootGapRow(level + 1)) {
        hideGroups(*this, kFaster);
        hud::setText(*labelInfoShootFasterUnit, rateText(level));
        return;
    }
    drawPrice(*this, kFaster, shootPrice(level + 1, kLevelFactor));
    hud::setText(*labelInfoShootFasterUnit, rateText(level + 1));
}

namespace {
// Add or merge: charged unless paid by an ad, then sent at once so the view has the
// unit before the buttons redraw.
void buyUnit(PanelGame& p, bool bIngoreCost, bool merge) {
    auto* view = p.shooterView();
    if (!view) return;
    // Checked again before any charge, because this can be reached without a button click, and the
    // player must not pay for a unit the view cannot take.
    if (merge ? view->getCanMergeShooterLv() < 0 : !view->canAddShooter()) return;
    if (!bIngoreCost) {
        // The count must come from the same field the matching refresh method uses, or the charge
        // would differ from the price on the button.
        const int count = merge ? view->_mergeedShooterCount : view->_addedShooterCount;
        const auto price = PanelGame::shootPrice(unitRatioLevel(count), kUnitFactor);
        if (!price || !mgrGame::isPlayerItemMoneyEnough(*price)) {
            mgrAlert::alertText(hud::kNotEnoughCoins);
            return;
        }
        mgrGame::subPlayerMoney(*price);
    }
    QKEventDispatcher::DispatchEventImm(merge ? ShooterLevelViewScript::MSG_SHOOTER_MERGE_UNIT
                                              : ShooterLevelViewScript::MSG_SHOOTER_ADD_UNIT,
                                        bIngoreCost);
    // Needed on both paths: an ad purchase changes no money here, and a paid one is charged before
    // the view handles the unit, so only this redraw sees the new state.
    p.refreshShootBtnsStatus();
}

// Bigger or faster: `addLv` levels of the mode's scale or speed.
void buyLevel(PanelGame& p, bool bIngoreCost, int addLv, bool bigger) {
    // The level after the upgrade: level 4 with `addLv` 2 gives 6. Row check and price both use
    // this target.
    const int target = (bigger ? mgrGame::getShootScaleLevel() : mgrGame::getShootSpeedLevel()) + addLv;
    auto redraw = [&p, bigger] { bigger ? p.refreshShootBiggerUnit() : p.refreshShootFasterUnit(); };
    auto upgrade = [bigger, addLv](bool byAd) {
        bigger ? mgrGame::upgradeShootBiggerUnitLevel(byAd, addLv) : mgrGame::upgradeShooFasterUnitLevel(byAd, addLv);
    };
    // With no row for the target, nothing is charged or upgraded; the redraw brings the button in
    // line with the current level.
    if (!(bigger ? progress::tables::hasShootScaleRow(target) : progress::tables::hasShootGapRow(target))) {
        redraw();
        return;
    }
    if (bIngoreCost) {
        // No money is taken on this path, so no money message follows and the redraw has to be
        // explicit.
        upgrade(true);
        redraw();
        return;
    }
    const auto price = PanelGame::shootPrice(target, kLevelFactor);
    if (!price || !mgrGame::isPlayerItemMoneyEnough(*price)) {
        mgrAlert::alertText(hud::kNotEnoughCoins);
        return;
    }
    // The level must rise before the money is taken: the redraw triggered by the charge reads the
    // level, and in the reverse order it would show the old price and text.
    upgrade(false);
    mgrGame::subPlayerMoney(*price); // its money message redraws the buttons
}
} // namespace

void PanelGame::doClickShootAddUnit(bool bIngoreCost) { buyUnit(*this, bIngoreCost, false); }
void PanelGame::doClickShootMergeUnit(bool bIngoreCost) { buyUnit(*this, bIngoreCost, true); }
void PanelGame::doClickUpgradeShootBiggerUnit(bool bIngoreCost, int addLv) { buyLevel(*this, bIngoreCost, addLv, true); }
void PanelGame::doClickUpgradeShootFasterUnit(bool bIngoreCost, int addLv) { buyLevel(*this, bIngoreCost, addLv, false); }

void PanelGame::on_click_buttonShootAddUnit() {
    clickShoot(*this, kAdd, [](PanelGame& p) { p.doClickShootAddUnit(false); });
}
void PanelGame::on_click_buttonShootMergeUnit() {
    clickShoot(*this, kMerge, [](PanelGame& p) { p.doClickShootMergeUnit(false); });
}
void PanelGame::on_click_buttonShootBiggerUnit() {
    // One level per click, matching the price drawn for level + 1.
    clickShoot(*this, kBigger, [](PanelGame& p) { p.doClickUpgradeShootBiggerUnit(false, 1); });
}
void PanelGame::on_click_buttonShootFasterUnit() {
    clickShoot(*this, kFaster, [](PanelGame& p) { p.doClickUpgradeShootFasterUnit(false, 1); });
}

const std::map<std::string, void (PanelGame::*)()>& PanelGame::shootButtonClicks() {
    // Built on the first call and shared by later ones; the entries are member pointers, so the
    // caller supplies the panel.
    static const std::map<std::string, void (PanelGame::*)()> m = {
        {"buttonShootAddUnit", &PanelGame::on_click_buttonShootAddUnit},
        {"buttonShootMergeUnit", &PanelGame::on_click_buttonShootMergeUnit},
        {"buttonShootBiggerUnit", &PanelGame::on_click_buttonShootBiggerUnit},
        {"buttonShootFasterUnit", &PanelGame::on_click_buttonShootFasterUnit},
    };
    return m;
}

// The message's data is ignored, because the count is read afresh from the view.
void PanelGame::onShooterKilledMonstProgressChanged(const std::any&) { refreshShooterKillMonsterProgress(); }

void PanelGame::refreshShooterKillMonsterProgress() {
    auto* view = shooterView();
    // Without a view the counter reads "0/1".
    const int killed = view ? view->killedDecoUnitCount : 0;
    const int need = view ? view->getNeedKillCount() : 1;
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    if (row && !row->param1.empty())
        if (auto* t = dynamic_cast<wexa::Text*>(comShootCoinTip->getChild("text1"))) hud::setText(*t, row->param1 + "数量：");
    if (auto* n = dynamic_cast<wexa::Text*>(comShootCoinTip->getChild("labelNum")))
        hud::setText(*n, std::to_string(killed) + "/" + std::to_string(need));
}
