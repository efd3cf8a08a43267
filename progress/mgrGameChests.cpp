// mgrGame: the three chests' countdowns (run by the one-second tick in mgrGame.cpp),
// the list of chests offered and not yet collected, and the dormant egg offer.
#include "progress/mgrGame.h"

#include "progress/ProgressPanels.h"
#include "progress/ProgressSupport.h"

#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Time.h"

#include <algorithm>

namespace {

// The field is a reference into currSaveInfo, so it must be assigned before saveRecord for the
// save to carry the new value.
void setOpenTime(int64_t& field, int64_t openTime) {
    field = openTime;
    mgrGame::saveRecord();
}

// Stops at 0 instead of going negative: 50 reduced by 80 leaves 0.
void reduceOpenTime(int64_t& field, int64_t reduceTime) {
    field = std::max<int64_t>(0, field - reduceTime);
    mgrGame::saveRecord();
}

// The fallback covers only a missing entry; a listed 0 is returned as 0.
int listEntry(const std::vector<int32_t>& list, size_t i, int fallback) { return i < list.size() ? list[i] : fallback; }

} // namespace

void mgrGame::setChest1DialogOpenTime(int64_t openTime) { setOpenTime(currSaveInfo.chest1OpenTime, openTime); }
void mgrGame::setChest2DialogOpenTime(int64_t openTime) { setOpenTime(currSaveInfo.chest2OpenTime, openTime); }
void mgrGame::setChest3DialogOpenTime(int64_t openTime) { setOpenTime(currSaveInfo.chest3OpenTime, openTime); }
void mgrGame::reduceChest1DialogOpenTime(int64_t reduceTime) { reduceOpenTime(currSaveInfo.chest1OpenTime, reduceTime); }
void mgrGame::reduceChest2DialogOpenTime(int64_t reduceTime) { reduceOpenTime(currSaveInfo.chest2OpenTime, reduceTime); }
void mgrGame::reduceChest3DialogOpenTime(int64_t reduceTime) { reduceOpenTime(currSaveInfo.chest3OpenTime, reduceTime); }

// Once its key is erased, tryAlertChestDialog can offer this chest again. The record is saved only
// if a key was really removed.
void mgrGame::removeChestIdFromAlertCountsDict(int chestId) {
    auto& dict = currSaveInfo.chestIdToAlertCountsDict;
    if (dict && dict->erase(std::to_string(chestId))) saveRecord();
}

// Gives the value alertedChestCount had when this chest was offered, not how often the chest was
// offered; 0 means it is not waiting.
int mgrGame::getChestIdToAlertCount(int chestId) {
    const auto& dict = currSaveInfo.chestIdToAlertCountsDict;
    const int32_t* v = dict ? dict->find(std::to_string(chestId)) : nullptr;
    return v ? *v : 0;
}

bool mgrGame::tryAlertEggDialog() {
    const auto& e = db::cop_db::egg_dialog;
    // A remote list shorter than the five entries reads its defaults for what is missing.
    int chance = listEntry(e, 0, 0), gap = listEntry(e, 1, 10), start = listEntry(e, 4, 20);
    float t = kestle::Time::time();
    // Both limits are strict: with start 20 and gap 10, an egg shown at 25 blocks the next one up
    // to and including 35.
    if (!(t > static_cast<float>(start)) || !(t > fEggAlertTime + static_cast<float>(gap))) return false;
    // A failed draw leaves fEggAlertTime alone, so the next call draws again without waiting for
    // the gap.
    if (!Tools::randomEnable(chance)) return false;
    if (!ProgressPanels::canOpen(ProgressPanels::PANEL_EGG)) return false;
    fEggAlertTime = t;
    ProgressPanels::openPanel(ProgressPanels::PANEL_EGG);
    return true;
}
