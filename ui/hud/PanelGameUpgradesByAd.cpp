// The hole upgrades as a rewarded ad pays them (bIngoreCost true): the next level row is
// looked up, the level raised and the button redrawn; without a row nothing changes.
// An upgrade bought with money is not handled here and only logs.
#include "ui/hud/PanelGame.h"

#include "platform/kestle/Log.h"
#include "progress/ProgressTables.h"

namespace {

using progress::tables::Attr;

// Whether the ad may pay the upgrade: paid by ad, with a row for the target level.
bool adPaidUpgrade(bool bIngoreCost, Attr attr, int target, const char* what) {
    if (!bIngoreCost) {
        kestle::Log::warning(std::string("PanelGame: ") + what + " bought with money is not handled here");
        return false;
    }
    return progress::tables::hasLevelRow(attr, target);
}

} // namespace

void PanelGame::doClickUpgradeSpeed(bool bIngoreCost) {
    if (adPaidUpgrade(bIngoreCost, Attr::Speed, mgrGame::getHoleRealSpeedLevel() + 1, "speed"))
        mgrGame::upgradeHoleSpeedLevel(1);
    refreshSpeed();
}

void PanelGame::doClickUpgradeCapacity(bool bIngoreCost) {
    if (adPaidUpgrade(bIngoreCost, Attr::Capacity, mgrGame::getHoleRealCapatictyLevel() + 1, "capacity"))
        mgrGame::upgradeHoleCapacityLevel(true);
    refreshCapacity();
}

void PanelGame::doClickUpgradeRadius(bool bIngoreCost, int addLv) {
    if (adPaidUpgrade(bIngoreCost, Attr::Scale, mgrGame::getHoleRealScaleLevel() + addLv, "scale"))
        mgrGame::upgradeHoleScaleLevel(true, addLv);
    refreshRadius();
}

void PanelGame::doClickUpgradeTimer(bool bIngoreCost, int addLv) {
    if (adPaidUpgrade(bIngoreCost, Attr::Time, mgrGame::getHoleRealTimerLevel() + addLv, "time"))
        mgrGame::upgradeHoleTimeLevel(true, addLv);
    refreshHoleTime();
}

void PanelGame::doClickUpgradePower(bool bIngoreCost, int addLv) {
    if (adPaidUpgrade(bIngoreCost, Attr::Power, mgrGame::getHoleRealPowerLevel() + addLv, "power"))
        mgrGame::upgradeHolePowerLevel(true, addLv);
    refreshHolePower();
}
