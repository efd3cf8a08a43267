/*
 * Prices an eat type on the showing stage. sellPrice starts from stagePrice, which fills one cache
 * entry per price class on demand, and doubles a copy, so the buff never enters the cache.
 */
#include "gameplay/money/StagePrice.h"

#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include <array>

namespace money {

namespace {
// The price classes of getItemMoneyPriceByStageAndItemType: type 1 (and below), 2, 3+.
int priceClass(int iEatType) { return iEatType <= 1 ? 0 : (iEatType == 2 ? 1 : 2); }

struct Cache {
    int stageId = -1;
    std::array<std::optional<ItemMoney>, 3> prices;
    // Kept apart from the prices so that a missing price is remembered too, not looked up on each
    // call.
    std::array<bool, 3> known{};
};
Cache& cache() {
    static Cache c;
    return c;
}
} // namespace

std::optional<ItemMoney> stagePrice(int iEatType) {
    const int stage = mgrGame::getShowingStageId(0);
    Cache& c = cache();
    // A new stage discards all three classes at once.
    if (c.stageId != stage) c = Cache{stage, {}, {}};
    const int k = priceClass(iEatType);
    if (!c.known[k]) {
        c.prices[k] = mgrGame::getItemMoneyPriceByStageAndItemType(stage, iEatType, 1);
        c.known[k] = true;
    }
    return c.prices[k];
}

bool sellPriceDoubled() { return mItem::Inst && mItem::Inst->getItemAmount(kSellPriceBuffItem) == 0; }

ItemMoney doubled(const ItemMoney& price) { return mgrGame::adaptItemMoneyPrice(price.pirce * 2, price.unit); }

std::optional<ItemMoney> sellPrice(int iEatType) {
    auto price = stagePrice(iEatType);
    if (price && sellPriceDoubled()) price = doubled(*price);
    return price;
}

} // namespace money
