// The main game panel's upgrade bar: the five hole upgrades (speed, scale, capacity,
// time, power), their prices in big-number money or, in the coin modes, in coins, the
// free rewarded-ad alternative, the success dialog and the hint hand.
#include "ui/hud/PanelGame.h"
#include "ui/hud/HudText.h"

#include "ui/panels/PanelUpgradeSuccessDialog.h"
#include "ui/panels/mgrAlert.h"

#include "framework/config/db.h"
#include "framework/const/ITEM_ID.h"
#include "platform/kestle/Log.h"
#include "progress/ProgressTables.h"
#include "progress/mItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using Attr = progress::tables::Attr;

// One upgrade kind: its table, ad point, nodes, levels, upgrade call and dialog type.
struct UpgradeKind {
    // Selects the level table asked by hasRow and, for scale, time and power, the table coinCost
    // reads its price from.
    Attr attr;
    const char* adPoint;
    // Pointers to members rather than to nodes, so one constant can describe the kind before a
    // panel exists; p.*k.button then finds the node in the panel at hand.
    ScaleButton* PanelGame::*button;
    wexa::Text* PanelGame::*levelText;
    wexa::Text* PanelGame::*costText;
    wexa::Group* PanelGame::*costGroup;
    wexa::Group* PanelGame::*adGroup;
    wexa::Text* PanelGame::*adText; // null: the kind has none
    int guideKind;                  // 1 scale, 2 time, 3 power; 0: never paid in coins
    // The number the level label prints. It is kept apart from playLevel, because the two getters
    // may answer differently.
    int (*displayLevel)();
    // The level that all arithmetic starts from: the next row, the target row and the prices are
    // counted from here, not from the printed level.
    int (*playLevel)();
    // Raises the level and is called only after hasRow has confirmed the target. The speed and
    // capacity entries wrap their calls in lambdas because those calls take fewer arguments.
    void (*upgrade)(bool bIngoreCost, int addLv);
    int dialogType;
    // Picks which of the two levels the success dialog is opened with; true for time and power.
    bool dialogShowsPlayLevel;
};

using P = PanelGame;
using C = PanelUpgradeSuccessDialogContext;

// With guideKind 0, speed is priced in money in every mode and never enters the hint order. The
// lambda drops the ignore-cost flag, so the choice between paying and not paying rests on buy
// alone.
const UpgradeKind SPEED{Attr::Speed,
                        "levelup_hole_speed",
                        &P::buttonLvupSpeed,
                        &P::labelLevelSpeed,
                        &P::labelCostSpeed,
                        &P::groupCostSpeed,
                        &P::groupAdSpeed,
                        nullptr,
                        0,
                        &mgrGame::getHoleSpeedLevel,
                        &mgrGame::getHoleRealSpeedLevel,
                        [](bool, int addLv) { mgrGame::upgradeHoleSpeedLevel(addLv); },
                        C::LV_TYPE_SPEED,
                        false};
const UpgradeKind SCALE{Attr::Scale,
                        "levelup_hole_scale",
                        &P::buttonLvupRadius,
                        &P::labelLevelRadius,
                        &P::labelCostRadius,
                        &P::groupCostRadius,
                        &P::groupAdRadius,
                        &P::labelAdRadius,
                        1,
                        &mgrGame::getHoleScaleLevel,
                        &mgrGame::getHoleRealScaleLevel,
                        &mgrGame::upgradeHoleScaleLevel,
                        C::LV_TYPE_SCALE,
                        false};
// The lambda drops the level count, so callers must pass 1 for capacity; a larger count would make
// buy check a row further up than the level the call is asked for.
const UpgradeKind CAPACITY{Attr::Capacity,
                           "levelup_hole_capacity",
                           &P::buttonLvupCapacity,
                           &P::labelLevelCapacity,
                           &P::labelCostCapacity,
                           &P::groupCostCapacity,
                           &P::groupAdCapacity,
                           nullptr,
                           0,
                           &mgrGame::getHoleCapatictyLevel,
                           &mgrGame::getHoleRealCapatictyLevel,
                           [](bool bIngoreCost, int) { mgrGame::upgradeHoleCapacityLevel(bIngoreCost); },
                           C::LV_TYPE_CAPACITY,
                           false};
const UpgradeKind TIME{Attr::Time,
                       "levelup_hole_time",
                       &P::buttonLvupTimer,
                       &P::labelLevelUpTImer,
                       &P::labelCostTimer,
                       &P::groupCostTimer,
                       &P::groupAdTimer,
                       &P::labelAdTimer,
                       2,
                       &mgrGame::getHoleTimerLevel,
                       &mgrGame::getHoleRealTimerLevel,
                       &mgrGame::upgradeHoleTimeLevel,
                       C::LV_TYPE_TIME,
                       true};
// This ad point has a capital P, unlike the other four. The string goes to the ad calls and the
// answer cache exactly as written, so its case matters.
const UpgradeKind POWER{Attr::Power,
                        "levelup_hole_Power",
                        &P::buttonLvupPower,
                        &P::labelLevelPower,
                        &P::labelCostPower,
                        &P::groupCostPower,
                        &P::groupAdPower,
                        &P::labelAdPower,
                        3,
                        &mgrGame::getHolePowerLevel,
                        &mgrGame::getHoleRealPowerLevel,
                        &mgrGame::upgradeHolePowerLevel,
                        C::LV_TYPE_POWER,
                        true};

// The hint hand's order.
const UpgradeKind* const GUIDE_ORDER[] = {&SCALE, &TIME, &POWER};

bool isCoinMode(int mode) { return mode == 24 || mode == 26 || mode == 28; }
// A subset of the coin modes: mode 24 takes coins too, but its ad label stays at the plain free
// text.
bool isThreeLevelAdMode(int mode) { return mode == 26 || mode == 28; }
// The mode is read on every call, so the same button changes currency with the mode. Speed and
// capacity stay on money even in modes 24, 26 and 28.
bool paidInCoins(const UpgradeKind& k) { return k.guideKind != 0 && isCoinMode(mgrGame::usingModeId); }

// Without the item manager the bag counts as empty, so nothing with a price above zero can be paid
// for.
int coins() { return mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::COIN) : 0; }

// The coin price of `level`: the row's upgradeCostAmount (scale, time and power only).
std::optional<int> coinCost(Attr attr, int level) {
    // The tables are keyed by the level as decimal text. Callers turn a missing price into 0, so
    // they check hasRow for the same level first.
    const std::string key = std::to_string(level);
    switch (attr) {
    case Attr::Scale:
        if (auto r = db::hole_scale_db(key)) return static_cast<int>(r->upgradeCostAmount);
        break;
    case Attr::Time:
        if (auto r = db::hole_time_db(key)) return static_cast<int>(r->upgradeCostAmount);
        break;
    case Attr::Power:
        if (auto r = db::hole_power_db(key)) return static_cast<int>(r->upgradeCostAmount);
        break;
    default: break;
    }
    return std::nullopt;
}

// A missing row marks the end of a kind's levels: redraw then hides both price groups and buy
// refuses the target.
bool hasRow(const UpgradeKind& k, int level) { return progress::tables::hasLevelRow(k.attr, level); }

// Brings one button in line with the current level, mode and purse. It decides between price and
// ad afresh each time, so it has to run again after anything that changes one of these.
void redraw(PanelGame& p, const UpgradeKind& k) {
    hud::setText(*(p.*k.levelText), std::to_string(k.displayLevel()));
    wexa::Group* adGroup = p.*k.adGroup;
    wexa::Group* costGroup = p.*k.costGroup;
    const int next = k.playLevel() + 1;
    const bool hasNext = hasRow(k, next);
    // An ad buys three levels in the coin modes 26 and 28.
    if (k.adText)
        hud::setText(*(p.*k.adText),
                     hasNext && paidInCoins(k) && isThreeLevelAdMode(mgrGame::usingModeId) ? "+3级" : "免费");
    // At the last level only the level label stays. Hiding the ad group also sends a later click
    // to buy, which finds no row and changes nothing.
    if (!hasNext) {
        adGroup->setVisible(false);
        costGroup->setVisible(false);
        return;
    }
    bool ad = false;
    if (paidInCoins(k)) {
        const int cost = coinCost(k.attr, next).value_or(0);
        // The ad is offered only to a player who cannot pay, and the ad point is asked only in
        // that case. With a price of 50, a bag of 30 shows the ad if its point is active, while a
        // bag of exactly 50 shows the price.
        ad = coins() < cost && p.adPointActive(k.adPoint);
        hud::setText(*(p.*k.costText), std::to_string(cost));
    } else {
        const std::optional<ItemMoney> price = PanelGame::upgradePrice(next);
        if (!price) {
            kestle::Log::warning("PanelGame: no upgrade price on stage " + std::to_string(mgrGame::getShowingStageId()) +
                                 "; the upgrade shows no price");
            // Without a price neither group may stay visible, or the button would keep showing an
            // offer from an earlier redraw.
            adGroup->setVisible(false);
            costGroup->setVisible(false);
            return;
        }
        ad = !mgrGame::isPlayerItemMoneyEnough(*price) && p.adPointActive(k.adPoint);
        hud::setText(*(p.*k.costText), PanelGame::upgradePriceText(*price));
    }
    // Exactly one of the two groups is visible from here on. This is more than looks: click reads
    // the ad group's visibility to decide what a tap does, and the hint hand reads the cost
    // group's.
    adGroup->setVisible(ad);
    costGroup->setVisible(!ad);
}

void openSuccessDialog(const UpgradeKind& k) {
    PanelUpgradeSuccessDialog::tryOpen(k.dialogType, k.dialogShowsPlayLevel ? k.playLevel() : k.displayLevel());
}

// Raises a kind by addLv levels, paid by ad, coins or money in that order of testing. Each refusal
// returns before the level is touched, so a payment is taken only together with a raise and the
// dialog opens only after one.
void buy(PanelGame& p, const UpgradeKind& k, bool bIngoreCost, int addLv) {
    if (!bIngoreCost && k.attr == Attr::Time)
        kestle::Log::info("当前的时间等级是" + std::to_string(mgrGame::getHoleRealTimerLevel()));
    // A count of zero or less is treated as one level, so the target always lies above the current
    // level.
    if (addLv < 1) addLv = 1;
    // The raise is all or nothing: from level 4 with addLv 3 the target is 7, and if the table
    // ends at 6 no level is given at all.
    const int target = k.playLevel() + addLv;
    if (!hasRow(k, target)) {
        redraw(p, k);
        return;
    }
    if (bIngoreCost) {
        // Nothing is deducted on this path; the caller vouches that the upgrade has been paid for
        // in another way.
        k.upgrade(true, addLv);
        redraw(p, k);
    } else if (paidInCoins(k)) {
        // The price is fixed before the raise, because the same figure is compared with the bag,
        // deducted and logged.
        const int cost = coinCost(k.attr, target).value_or(0);
        if (coins() < cost) {
            mgrAlert::alertText(hud::kNotEnoughCoins);
            return;
        }
        k.upgrade(false, addLv);
        if (mItem::Inst) mItem::Inst->subItem(ITEM_ID::COIN, cost, -1);
        kestle::Log::info(std::string("upgrade: ") + k.adPoint + " to level " + std::to_string(k.playLevel()) + " for " +
                          std::to_string(cost) + " coins");
        // Remembers the kind so the hint hand does not point at it again. Repeated purchases
        // append the same number once more, which does no harm to the search in
        // refreshMainGameGuide.
        p.guideIdxList.push_back(k.guideKind);
        p.comGuide->setVisible(false);
        // Spending coins can change what the other two coin-priced buttons offer, so all three are
        // redrawn. This must come before the guide, which tests the cost groups' visibility that
        // these calls set.
        p.refreshRadius();
        p.refreshHolePower();
        p.refreshHoleTime();
        p.refreshMainGameGuide();
    } else {
        const std::optional<ItemMoney> price = PanelGame::upgradePrice(target);
        // A stage without a price is refused with the same alert as a purse that is too small.
        if (!price || !mgrGame::isPlayerItemMoneyEnough(*price)) {
            mgrAlert::alertText(hud::kNotEnoughCoins);
            return;
        }
        k.upgrade(false, addLv);
        mgrGame::subPlayerMoney(*price);
        kestle::Log::info(std::string("upgrade: ") + k.adPoint + " to level " + std::to_string(k.playLevel()) + " for " +
                          PanelGame::upgradePriceText(*price) + ", money " +
                          PanelGame::upgradePriceText(mgrGame::getPlayerItemMoney()));
        // The money message redraws the whole bar at the next pump; the new level shows now.
        redraw(p, k);
    }
    openSuccessDialog(k);
}

// A click: the free ad when the ad group shows, else one level bought.
void click(PanelGame& p, const UpgradeKind& k) {
    // Acts on what the last redraw left on screen, not on a fresh check of the purse. Starting the
    // ad raises no level here; the paid upgrade comes in through the doClickUpgrade methods with
    // bIngoreCost true.
    if ((p.*k.adGroup)->visible()) mgrAdv::dispatchAdv(k.adPoint);
    else buy(p, k, false, 1);
}

} // namespace

// ---- prices --------------------------------------------------------------------------------

std::optional<ItemMoney> PanelGame::upgradePrice(int level) {
    // The stage supplies one base price for all kinds, and the level enters only through the
    // upgrade ratio. Kinds at the same level therefore cost the same money on a given stage.
    const auto base = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(), 1, 1);
    if (!base) return std::nullopt;
    return mgrGame::adaptItemMoneyPrice(base->pirce * static_cast<float>(mgrGame::getUpgradeRatio(level)), base->unit);
}

// Writes a price with at most two decimals, rounding up so that the text does not show less than
// the price. For example 12.341 splits into 12 and 341, the 1 past the second decimal triggers the
// rounding, and the result is 12.35 followed by the unit.
std::string PanelGame::upgradePriceText(const ItemMoney& price) {
    // The float's shortest decimal text is the value the price was written as (12.3
    // stays 12.3), so the rounding up is done on those digits, not on the binary value.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, price.pirce, std::chars_format::fixed);
    // Infinity and NaN convert to text without an error code, so they need their own test before
    // the digit work below.
    if (ec != std::errc{} || !std::isfinite(price.pirce)) return "0" + price.unit;
    std::string text(buf, end);
    // The sign is set aside so that the steps below see only digits and a dot.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    const auto dot = text.find('.');
    // Without a dot, substr takes the whole text and the fraction starts out empty.
    std::string whole = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Has to be found before the resize, which cuts off the very digits it looks for.
    const bool beyond = frac.size() > 2 && frac.find_first_not_of('0', 2) != std::string::npos;
    // Cuts a long fraction and pads a short one, so the carry below can rely on exactly two
    // decimals.
    frac.resize(2, '0');
    // Up for a positive value with digits past the second decimal; a negative value
    // rounds up by dropping them.
    if (beyond && !negative) {
        // Declared outside the loop because its final value tells whether the carry ran off the
        // front.
        int i = 1;
        std::string digits = whole + frac;
        // Adds one to the last digit and carries through nines. For 9.991 the digits 999 become
        // 000 and i ends at -1; a 1 is put in front, and 1000 splits into 10 and 00, which prints
        // as 10.
        for (i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                continue;
            }
            ++digits[static_cast<size_t>(i)];
            break;
        }
        if (i < 0) digits.insert(digits.begin(), '1');
        whole = digits.substr(0, digits.size() - 2);
        frac = digits.substr(digits.size() - 2);
    }
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    // Trailing zeros are gone by now, so 1.50 prints as 1.5 and 3.00 as 3 without a dot.
    std::string out = whole;
    if (!frac.empty()) out += "." + frac;
    // A small negative value such as -0.001 loses all its digits, and this test keeps it from
    // printing as -0.
    if (negative && out != "0") out = "-" + out;
    return out + price.unit;
}

// ---- redraws --------------------------------------------------------------------------------

void PanelGame::refreshSpeed() { redraw(*this, SPEED); }
// The panel's members say radius where the table and the ad point say scale; both mean the same
// kind.
void PanelGame::refreshRadius() { redraw(*this, SCALE); }
void PanelGame::refreshCapacity() { redraw(*this, CAPACITY); }
void PanelGame::refreshHoleTime() { redraw(*this, TIME); }
void PanelGame::refreshHolePower() { redraw(*this, POWER); }

// Remembers one answer per ad point together with the inputs it was given for. The full check runs
// again only when those inputs differ, which keeps frequent redraws cheap.
bool PanelGame::adPointActive(const std::string& point) {
    const mgrAdv::ActiveInputs inputs = mgrAdv::activeInputs(point);
    auto it = adAnswers_.find(point);
    if (it != adAnswers_.end() && it->second.inputs == inputs) return it->second.active;
    const bool active = mgrAdv::checkActive(point);
    // Overwrites an answer whose inputs are out of date, so the map holds at most one entry per
    // point.
    adAnswers_.insert_or_assign(point, AdAnswer{inputs, active});
    return active;
}

// ---- upgrades --------------------------------------------------------------------------------

void PanelGame::doClickUpgradeSpeed(bool bIngoreCost) { buy(*this, SPEED, bIngoreCost, 1); }
void PanelGame::doClickUpgradeCapacity(bool bIngoreCost) { buy(*this, CAPACITY, bIngoreCost, 1); }
// Scale, time and power accept a level count, so one ad can pay for several levels; buy checks the
// row of the last one.
void PanelGame::doClickUpgradeRadius(bool bIngoreCost, int addLv) { buy(*this, SCALE, bIngoreCost, addLv); }
void PanelGame::doClickUpgradeTimer(bool bIngoreCost, int addLv) { buy(*this, TIME, bIngoreCost, addLv); }
void PanelGame::doClickUpgradePower(bool bIngoreCost, int addLv) { buy(*this, POWER, bIngoreCost, addLv); }

void PanelGame::on_click_buttonLvupSpeed() { click(*this, SPEED); }
void PanelGame::on_click_buttonLvupRadius() { click(*this, SCALE); }
void PanelGame::on_click_buttonLvupCapacity() { click(*this, CAPACITY); }
void PanelGame::on_click_buttonLvupTimer() { click(*this, TIME); }
void PanelGame::on_click_buttonLvupPower() { click(*this, POWER); }

// ---- hint hand --------------------------------------------------------------------------------

void PanelGame::refreshMainGameGuide() {
    // The hint is given only while the stage's attempt count is exactly 1.
    const int attempts = mgrGame::getStageAttemptCount(mgrGame::getShowingStageId());
    const int bag = coins();
    // The first kind that passes every test gets the hand. If none does, comGuide is left as it
    // was, which is why buy hides it before calling this method.
    for (const UpgradeKind* k : GUIDE_ORDER) {
        const int next = k->playLevel() + 1;
        if (!hasRow(*k, next) || attempts != 1) continue;
        if (std::find(guideIdxList.begin(), guideIdxList.end(), k->guideKind) != guideIdxList.end()) continue;
        // A visible cost group means the last redraw showed a price and not an ad, so the hand
        // points only at a purchase the bag covers.
        if (bag < coinCost(k->attr, next).value_or(0) || !(this->*k->costGroup)->visible()) continue;
        wexa::Node* button = (this->*k->button)->guiNode.get();
        if (!button) continue;
        comGuide->setVisible(true);
        graphGuideHole->setSize(button->width(), button->height());
        // The button and the guide may sit under different parents, so the button's origin goes
        // through global coordinates into the guide's own space, where the hole and the hand are
        // placed.
        const glm::vec2 at = comGuide->globalToLocal(button->localToGlobal({0.0f, 0.0f}));
        graphGuideHole->setXY(at.x, at.y);
        comHandClick->setXY(at.x, at.y);
        return;
    }
}
