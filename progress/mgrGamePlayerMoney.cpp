// mgrGame: the player's money (the money of the mode in use) and one wallet per mode.
#include "progress/mgrGame.h"

#include "progress/ProgressSupport.h"

#include "framework/event/BASE_MSG.h"

namespace sup = progress::support;

namespace {
// Creates the dictionary on first use and returns a reference into the save data, so callers need
// no check and their edits are kept there.
mgrGame::SaveInfo::Dict<ItemMoney>& wallets() {
    auto& d = mgrGame::currSaveInfo.modeToPlayerItemMoneyDict;
    if (!d) d.emplace();
    return *d;
}
} // namespace

ItemMoney& mgrGame::getPlayerItemMoney() {
    if (!currSaveInfo.playerItemMoney) currSaveInfo.playerItemMoney = ItemMoney{};
    return *currSaveInfo.playerItemMoney;
}

bool mgrGame::isPlayerItemMoneyEnough(const ItemMoney& money) {
    return isFirstItemMoneyBigger(getPlayerItemMoney(), money);
}

void mgrGame::addPlayerMoney(const ItemMoney& itemMoney) {
    ItemMoney& player = getPlayerItemMoney();
    // The sum is a new value assigned through the reference, which updates the save data directly.
    // The wallet is synced next, before the message and the save, so both see equal amounts.
    player = addItemMoneyPrice(player, itemMoney);
    syncPlayerMoneyToModeMoney();
    sup::post(BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, true);
    saveRecord();
}

void mgrGame::subPlayerMoney(const ItemMoney& itemMoney) {
    ItemMoney& player = getPlayerItemMoney();
    // No balance check: 3 minus 5 plain units stores -2. Ask isPlayerItemMoneyEnough first.
    player = subItemMoneyPrice(player, itemMoney);
    syncPlayerMoneyToModeMoney();
    sup::post(BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, false);
    saveRecord();
}

void mgrGame::syncPlayerMoneyToModeMoney() { wallets().set(std::to_string(usingModeId), getPlayerItemMoney()); }

// Call it after usingModeId has changed; a mode without a wallet starts at zero.
void mgrGame::syncModeMoneyToPlayerMoney() {
    const ItemMoney* wallet = wallets().find(std::to_string(usingModeId));
    currSaveInfo.playerItemMoney = wallet ? *wallet : ItemMoney{};
    saveRecord();
    sup::post(BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, false);
}

namespace {
// Touches the wallet only. The player's money keeps its amount until syncModeMoneyToPlayerMoney
// runs.
void cleanWallet(const char* mode) {
    ItemMoney* w = wallets().find(mode);
    if (!w) return;
    *w = ItemMoney{};
    mgrGame::saveRecord();
}
} // namespace

void mgrGame::cleanGameMode18Coin() { cleanWallet("18"); }
void mgrGame::cleanGameMode19Coin() { cleanWallet("19"); }
