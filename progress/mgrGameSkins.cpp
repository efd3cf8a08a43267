// mgrGame: hole skins (owned, selected, unlocked by ads, rounds, prizes and the launch
// reward), the random skin picks, and the permanent bonuses of skins and gifts.
//
// Ownership is kept in two places of the record: the unlocked-skin set and each skin's
// SkinInfo.bUnlocked. Skins owned from the start are marked only in their SkinInfo, so
// every question "is this skin owned" goes through isUnlockedSkinId, which asks both;
// the shop list, the picks and the bonus sums then agree on the same answer.
#include "progress/mgrGame.h"

#include "progress/ItemAmount.h"
#include "progress/ProgressPanels.h"
#include "progress/ProgressStatistics.h"
#include "progress/ProgressSupport.h"
#include "progress/ProgressTables.h"
#include "progress/mItem.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace sup = progress::support;
namespace tbl = progress::tables;

namespace {

// The spelling of a skin's key in both ownership maps: plain decimal, so skin 5 is "5". A key
// formatted otherwise would miss the entry.
std::string skinKey(int skinId) { return std::to_string(skinId); }

// Creates the map when it is absent, so it is meant for code about to write. Readers such as
// isUnlockedSkinId and getSkinInfo test the optional themselves, so a mere question does not turn
// "absent" into "empty".
mgrGame::SaveInfo::Dict<SkinInfo>& skinInfos() {
    auto& s = mgrGame::currSaveInfo;
    if (!s.skinInfoDict) s.skinInfoDict.emplace();
    return *s.skinInfoDict;
}

// Creates the set on first use, like skinInfos. The reference points into currSaveInfo and is not
// a copy.
mgrGame::SaveInfo::Dict<bool>& unlockedSet() {
    auto& s = mgrGame::currSaveInfo;
    if (!s.unlockedSkinIdDict) s.unlockedSkinIdDict.emplace();
    return *s.unlockedSkinIdDict;
}

// Ads needed for a skin or gift: one when the remote switch says a single ad is enough.
int neededAds(int rowNeed) { return db::cop_db::b_once_ad_count == 1 ? 1 : rowNeed; }

void sendUnlockStatistics(const tbl::SkinRow& row) {
    ProgressStatistics::statisCommonEvent(std::to_string(row.pointEventId), "0", "0");
}

// 0 stands for "no skin", and getUsingSkinId relies on it to try its next choice.
int pick(const std::vector<int>& ids) { return ids.empty() ? 0 : Tools::randomFromArr(ids); }

bool bonusModes() { return mgrGame::usingModeId == 26 || mgrGame::usingModeId == 28; }

// Outside modes 26 and 28 the bonus is 0. Otherwise it adds up the owned rows of one addType: two
// owned rows with addCount 5 and 10 give 15. The sum is 64-bit so that adding rows cannot overflow
// an int.
int64_t skinBonusSum(int addType) {
    if (!bonusModes()) return 0;
    int64_t sum = 0;
    for (const auto& row : tbl::skinRows())
        if (row.addType == addType && mgrGame::isUnlockedSkinId(row.id)) sum += row.addCount;
    return sum;
}

// Holds a sum at the limits of int: 2147483647 plus 1 stays 2147483647 instead of wrapping to a
// negative count.
int clampInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// --- ownership and selection -------------------------------------------------------------

bool mgrGame::isUnlockedSkinId(int skinId) {
    const auto& s = currSaveInfo;
    std::string key = skinKey(skinId);
    if (s.unlockedSkinIdDict) {
        const bool* inSet = s.unlockedSkinIdDict->find(key);
        // A missing or false entry does not settle the question; the SkinInfo below still decides,
        // as for skins owned from the start.
        if (inSet && *inSet) return true;
    }
    const SkinInfo* info = s.skinInfoDict ? s.skinInfoDict->find(key) : nullptr;
    return info && info->bUnlocked;
}

bool mgrGame::isUsingSkinId(int skinId) { return skinId == currSaveInfo.usingSkinId; }

void mgrGame::setUsingSkinId(int skinId) {
    // Changed and saved before the message is posted, so a listener that reads the record finds
    // the new skin.
    currSaveInfo.usingSkinId = skinId;
    saveRecord();
    sup::post(BASE_MSG::MSG_USING_SKIN_CHANGED, skinId);
}

int mgrGame::getUsingSkinId() {
    // The overrides here only change the answer; the stored selection stays as it is, and
    // isUsingSkinId keeps comparing with the stored one.
    if (usingModeId == 18 && progress::itemAmount("705") <= 0) return MODE18_BUFF_SKIN_ID;
    if (usingModeId == 26 && bMainGameEatedPrizeBox) {
        // A skin not yet owned is preferred; when all are owned the pick is 0 and any row except
        // the selected skin is tried. The pick is random on each call, so a caller needing one
        // steady skin must keep the result.
        if (int id = getRandomLockSkinId(); id != 0) return id;
        if (int id = getRandomUnlockLockSkinId(); id != 0) return id;
    }
    return currSaveInfo.usingSkinId;
}

// Returns a copy, so changing it does not change the record. Empty when the map is absent or has
// no entry for the skin.
std::optional<SkinInfo> mgrGame::getSkinInfo(int skinId) {
    if (!currSaveInfo.skinInfoDict) return std::nullopt;
    const SkinInfo* info = currSaveInfo.skinInfoDict->find(skinKey(skinId));
    if (!info) return std::nullopt;
    return *info;
}

// --- unlocking ---------------------------------------------------------------------------

void mgrGame::unlockSkinById(int skinId) {
    std::string key = skinKey(skinId);
    auto& infos = skinInfos();
    if (SkinInfo* info = infos.find(key)) {
        // Only the flag changes, so the ad and round counts already collected are kept.
        info->bUnlocked = true;
    } else {
        SkinInfo fresh;
        fresh.skinId = skinId;
        fresh.bUnlocked = true;
        infos.set(key, fresh);
    }
    if (auto row = tbl::skinRow(skinId)) sendUnlockStatistics(*row);
    else kestle::Log::warning("mgrGame.unlockSkinById: skin " + key + " has no row in skin_template_db, no statistics sent");
    // Both places are now marked: isUnlockedSkinId is answered by the set, and
    // getUnlockedSkinIdList finds the SkinInfo.
    unlockedSet().set(key, true);
    saveRecord();
}

// Marks the skin in the set only and leaves SkinInfo alone, so isUnlockedSkinId sees it but
// getUnlockedSkinIdList does not. If the set already has the key, nothing is sent or saved.
void mgrGame::unlockSkin(int skinId) {
    std::string key = skinKey(skinId);
    if (unlockedSet().contains(key)) return;
    unlockedSet().set(key, true);
    if (auto row = tbl::skinRow(skinId)) sendUnlockStatistics(*row);
    saveRecord();
}

void mgrGame::addSkinAdedCount(int skinId, int count) {
    auto row = tbl::skinRow(skinId);
    if (!row) {
        // Only skins of the table can be watched for; nothing is changed or saved.
        kestle::Log::warning("mgrGame.addSkinAdedCount: skin " + std::to_string(skinId) + " has no row in skin_template_db");
        return;
    }
    int need = neededAds(row->needAdCount);
    std::string key = skinKey(skinId);
    // Must be read before the entry is changed. Taken afterwards, it would already be true for a
    // skin this ad unlocks, and the unlock would not be reported.
    bool wasOwned = isUnlockedSkinId(skinId);
    auto& infos = skinInfos();
    SkinInfo* info = infos.find(key);
    if (info) {
        // With 3 ads needed, a count of 2 plus 1 reaches 3 and unlocks. Added in 64 bits and
        // clamped, so the count cannot wrap.
        info->adedCount = clampInt(static_cast<int64_t>(info->adedCount) + count);
        // A skin owned by another road stays owned whatever the ad count says.
        info->bUnlocked = info->bUnlocked || info->adedCount >= need;
    } else {
        SkinInfo fresh;
        fresh.skinId = skinId;
        fresh.adedCount = count;
        fresh.bUnlocked = count >= need;
        infos.set(key, fresh);
        // Looked up again so that `info` points at the stored entry and the code below serves both
        // branches.
        info = infos.find(key);
    }
    if (info->bUnlocked) {
        // The unlock is reported once, when the skin becomes owned.
        if (!wasOwned) sendUnlockStatistics(*row);
        unlockedSet().set(key, true);
    }
    saveRecord();
}

// Only counts rounds; it unlocks nothing and, unlike addSkinAdedCount, does not require a table
// row.
void mgrGame::addSkinPlayedMainGameCount(int skinId, int addCount) {
    std::string key = skinKey(skinId);
    auto& infos = skinInfos();
    if (SkinInfo* info = infos.find(key)) {
        info->playedCount = clampInt(static_cast<int64_t>(info->playedCount) + addCount);
    } else {
        SkinInfo fresh;
        fresh.skinId = skinId;
        fresh.playedCount = addCount;
        infos.set(key, fresh);
    }
    saveRecord();
}

int mgrGame::getSkinPlayedMainGameCount(int skinId) {
    auto info = getSkinInfo(skinId);
    return info ? info->playedCount : 0;
}

void mgrGame::getLaunchReward() {
    // Set before unlockSkinById, so the save made there already carries the flag together with the
    // skin.
    currSaveInfo.bReceivedLaunchReward = true;
    unlockSkinById(LAUNCH_REWARD_SKIN_ID);
    sup::post(BASE_MSG::MSG_GOT_LAUNCH_REWARD);
    saveRecord();
    PanelGotNewSkinContext ctx;
    ctx.skinId = LAUNCH_REWARD_SKIN_ID;
    ProgressPanels::openPanel(ProgressPanels::PANEL_GOT_NEW_SKIN, ctx);
}

// --- lists and picks ---------------------------------------------------------------------

std::vector<int> mgrGame::getUnlockedSkinIdList() {
    // Built from the SkinInfo entries alone, so a skin marked only in the unlocked set is not
    // listed.
    std::vector<int> out;
    if (!currSaveInfo.skinInfoDict) return out;
    for (const auto& [key, info] : *currSaveInfo.skinInfoDict)
        if (info.bUnlocked) out.push_back(info.skinId);
    return out;
}

bool mgrGame::isAllSkinUnlocked() {
    // Judges only the skins that have a SkinInfo entry, not the rows of the table; an absent or
    // empty map gives true.
    if (!currSaveInfo.skinInfoDict) return true;
    for (const auto& [key, info] : *currSaveInfo.skinInfoDict)
        if (!info.bUnlocked) return false;
    return true;
}

// Counts the entries of the unlocked set, so skins marked only in their SkinInfo are not included.
int mgrGame::getUnlockedSkinIdCount() {
    return currSaveInfo.unlockedSkinIdDict ? static_cast<int>(currSaveInfo.unlockedSkinIdDict->size()) : 0;
}

int mgrGame::getRandomLockSkinId() {
    std::vector<int> ids;
    for (const auto& row : tbl::skinRows())
        if (!isUnlockedSkinId(row.id)) ids.push_back(row.id);
    return pick(ids);
}

// Ownership plays no part here: any row other than the selected skin can be picked. 0 when there
// is none.
int mgrGame::getRandomUnlockLockSkinId() {
    std::vector<int> ids;
    for (const auto& row : tbl::skinRows())
        if (row.id != currSaveInfo.usingSkinId) ids.push_back(row.id);
    return pick(ids);
}

int mgrGame::getRandomPrizeGotLockSkinId() {
    std::vector<int> ids;
    for (const auto& row : tbl::skinRows())
        if (row.bPrizeGot && !isUnlockedSkinId(row.id)) ids.push_back(row.id);
    return pick(ids);
}

std::vector<int> mgrGame::getLockAdGotSkinIdList() {
    std::vector<int> ids;
    for (const auto& row : tbl::skinRows())
        if (row.bAd && !isUnlockedSkinId(row.id)) ids.push_back(row.id);
    return ids;
}

int mgrGame::getRandomAdGotSkinId() { return pick(getLockAdGotSkinIdList()); }

// Finds the locked skin with the lowest round goal that is not yet reached. With open goals of 10,
// 5 and 5 the first 5 wins, because a tie does not replace the earlier row. 0 when nothing is left
// to play for.
int mgrGame::getLockPlayedGotSkinId() {
    int best = 0;
    int bestCount = 0;
    for (const auto& row : tbl::skinRows()) {
        if (!row.bPlayedGot || isUnlockedSkinId(row.id)) continue;
        if (getSkinPlayedMainGameCount(row.id) >= row.playedCount) continue;
        if (best == 0 || row.playedCount < bestCount) {
            best = row.id;
            bestCount = row.playedCount;
        }
    }
    return best;
}

int mgrGame::getRandomEnemySkinId() {
    std::vector<int> ids;
    for (const auto& row : tbl::skinRows())
        if (row.bEnemy) ids.push_back(row.id);
    // Without this, the upper bound passed to Tools::random would be -1.
    if (ids.empty()) return 0;
    return ids[static_cast<size_t>(Tools::random(0, static_cast<int>(ids.size()) - 1))];
}

// Skin 12 gives "skinId12"; 0 means no skin and has no key.
std::optional<std::string> mgrGame::getSkinObjectPoolKey(int skinId) {
    if (skinId == 0) return std::nullopt;
    return "skinId" + std::to_string(skinId);
}

// --- permanent bonuses -------------------------------------------------------------------

int mgrGame::getSkinForeverAddTime() { return clampInt(skinBonusSum(1)); }
float mgrGame::getSkinForeverAddSpeed() { return static_cast<float>(skinBonusSum(2)); }
float mgrGame::getSkinForeverAddPower() { return static_cast<float>(skinBonusSum(3)); }

int mgrGame::getForeverAddTime() {
    int64_t sum = 0;
    for (const auto& [key, row] : db::vip_gift_db_map()) {
        if (row->rewardType != 2) continue;
        // A gift counts once the amount held of its item reaches the ads needed. Unlike the skin
        // part, gifts count in every mode: a 30 from gifts and 10 from skins give 40 in mode 26
        // but 30 in mode 5.
        if (progress::itemAmount(row->itemId) >= neededAds(row->needAdCount)) sum += row->rewardCount;
    }
    return clampInt(sum + getSkinForeverAddTime());
}

// Returns the reward of the gift whether or not it has been earned; 0 when no rewardType 2 row has
// this id.
int mgrGame::getForeverAddTimeByGiftId(int giftId) {
    for (const auto& [key, row] : db::vip_gift_db_map()) {
        if (row->rewardType != 2) continue;
        // Gift ids are texts in the table; compared as numbers.
        int64_t id = 0;
        auto res = std::from_chars(row->id.data(), row->id.data() + row->id.size(), id);
        // The whole text must be a number, so "" and "12a" are skipped, as is one too large for 64
        // bits. "007" matches gift 7.
        if (res.ec != std::errc() || res.ptr != row->id.data() + row->id.size()) continue;
        if (id == giftId) return row->rewardCount;
    }
    return 0;
}
