// mgrGame: the best energy per stage, the infinite-energy period, the flying saucer's
// energy (mode 19), and the scores.
#include "progress/mgrGame.h"

#include "progress/ProgressSupport.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sup = progress::support;

int32_t mgrGame::iVerrinPower = 0;

namespace {

int32_t addClamped(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

const EnergyInfo* energyOf(int stageId) {
    const auto& d = mgrGame::currSaveInfo.stageMaxEnergyDict;
    return d ? d->find(std::to_string(stageId)) : nullptr;
}

bool validEatType(int iEatType, const char* where) {
    if (iEatType >= 1 && iEatType <= 3) return true;
    kestle::Log::warning(std::string("mgrGame.") + where + ": eat type " + std::to_string(iEatType) +
                         " is not 1, 2 or 3");
    return false;
}

} // namespace

// --- stage energy ------------------------------------------------------------------------

void mgrGame::setStageMaxEnergy(int stageId, int energy, float energyRatio) {
    auto& d = currSaveInfo.stageMaxEnergyDict;
    if (!d) d.emplace();
    std::string key = std::to_string(stageId);
    if (EnergyInfo* info = d->find(key)) {
        if (energy > info->maxEnergy) info->maxEnergy = energy;
        if (energyRatio > info->maxEnergyRatio) info->maxEnergyRatio = energyRatio;
    } else {
        d->set(key, EnergyInfo{energy, energyRatio});
    }
    saveRecord();
}

int mgrGame::getStageMaxEnergy(int stageId) {
    const EnergyInfo* info = energyOf(stageId);
    return info ? info->maxEnergy : 0;
}

float mgrGame::getStageMaxEnergyRatio(int stageId) {
    const EnergyInfo* info = energyOf(stageId);
    return info ? info->maxEnergyRatio : 0.0f;
}

// --- infinite energy ---------------------------------------------------------------------

void mgrGame::markStartEnergyInfinite() {
    currSaveInfo.lastEnergyInfiniteTime = sup::nowSecond();
    currSaveInfo.energyInfiniteAdLookedCount = 0;
    sup::postNow(BASE_MSG::START_ENERGY_INFINITE);
    saveRecord();
}

bool mgrGame::isEnergyInfiniteValiding() {
    int64_t start = currSaveInfo.lastEnergyInfiniteTime;
    return start > 0 && sup::nowSecond() - start < ENERGY_INFINITE_SECONDS;
}

int mgrGame::getEnergyInfiniteCopCount() { return db::cop_db::energyInfiniteAdCount; }

void mgrGame::addEnergyInfiniteAdLookedCount(int value) {
    currSaveInfo.energyInfiniteAdLookedCount = addClamped(currSaveInfo.energyInfiniteAdLookedCount, value);
    saveRecord();
}

// --- the flying saucer's energy ----------------------------------------------------------

int mgrGame::getCurUFOEnergyReduceSpeed() {
    int k = iRunTimeUFO / 15 + 1;
    if (getHoleScaleLevel() >= 12) return static_cast<int>(std::floor(static_cast<double>(k) * 1.6));
    return k;
}

void mgrGame::addUFOEnergy(int addCount) {
    // Kept between 0 and 100: the saucer's run ends at 0, and a last drain larger than
    // what is left must not carry a debt into the revive or the next check.
    iEnergyUFO = std::clamp<int32_t>(addClamped(iEnergyUFO, addCount), 0, 100);
    sup::post(BASE_MSG::MSG_UFO_ENERGY_CHANGE);
}

// --- scores ------------------------------------------------------------------------------

void mgrGame::addSumScore(int score) {
    currSaveInfo.sumScore = addClamped(currSaveInfo.sumScore, score);
    saveRecord();
}

void mgrGame::setCurrScore(float score) {
    currSaveInfo.currScore = score;
    saveRecord();
}

void mgrGame::setCurrscore(float score) {
    auto& dict = currSaveInfo.modeToScoreDict;
    if (!dict) dict.emplace();
    auto& list = (*dict)[std::to_string(usingModeId)];
    int s = getCurrStageId();
    // A list that does not reach index s yet takes the score at its end; only an entry
    // that exists is compared (an entry at s of a list of exactly s entries does not).
    if (s < 0 || list.size() <= static_cast<size_t>(s)) {
        list.push_back(score);
        return;
    }
    float& entry = list[static_cast<size_t>(s)];
    if (score > entry) entry = score;
}

std::string mgrGame::getSumOfCurrscore() {
    const auto& dict = currSaveInfo.modeToScoreDict;
    const std::vector<float>* list = dict ? dict->find(std::to_string(usingModeId)) : nullptr;
    if (!list) return "0";
    double sum = 0;
    for (float v : *list) sum += v;
    return std::to_string(static_cast<int64_t>(std::ceil(sum)));
}

void mgrGame::addVerrinPower(int iEatType) {
    if (!validEatType(iEatType, "addVerrinPower")) return;
    iVerrinPower = addClamped(iVerrinPower, verrinEatPriceList[static_cast<size_t>(iEatType - 1)]);
}

int mgrGame::getVerrinPowerByType(int iEatType) {
    if (!validEatType(iEatType, "getVerrinPowerByType")) return 0;
    return verrinEatPriceList[static_cast<size_t>(iEatType - 1)];
}
