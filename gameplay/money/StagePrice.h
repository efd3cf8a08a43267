// What a swallowed object of an eat type is worth on the showing stage, the price both
// the hole's per-swallow pay and the money machine's bills use.
//
// The stage price is made by repeated normalisation from stage 1 up, so its cost grows
// with the stage number; it depends on nothing but the showing stage and the price
// class of the type, so it is computed once per stage and kept (three classes).
//
//   auto price = money::sellPrice(e.iEatType);   // doubled while the sell-price buff runs
#pragma once
#include "progress/ItemMoney.h"

#include <optional>

namespace money {

// Item whose amount 0 means the sell-price ad buff is running.
constexpr const char* kSellPriceBuffItem = "703";

// mgrGame::getItemMoneyPriceByStageAndItemType(showing stage, type, 1), cached per stage.
std::optional<ItemMoney> stagePrice(int iEatType);
// True while the sell-price buff runs (item "703" is 0).
bool sellPriceDoubled();
// The stage price, doubled while the buff runs, normalised (a doubled 600 is 1.2K), so
// the amount shown and the amount stored are the same value.
std::optional<ItemMoney> sellPrice(int iEatType);
// `price` with its mantissa doubled and normalised.
ItemMoney doubled(const ItemMoney& price);

} // namespace money
