// The money operations of mgrGame: the unit list, normalisation, the four arithmetic
// operations, comparison, stage prices, upgrade ratios and the short number text.
//
// These need no other state, so they live in their own base class that mgrGame
// derives from; callers write mgrGame::addItemMoneyPrice(...) as everywhere else.
// All arithmetic is in 32-bit floats, as the saved mantissas are 32-bit floats.
#pragma once
#include "progress/ItemMoney.h"

#include <optional>
#include <string>
#include <vector>

class mgrGameMoney {
public:
    // The 1,120 unit suffixes, index 0 = "K" (10^3) up to index 1119 = "AZY" (10^3360).
    static const std::vector<std::string>& moneyUnitListRef();
    static const std::vector<std::string>& moneyUnitList;
    // Index of `unit` in the list; -1 when empty or not in the list.
    static int getMoneyUnitIndex(const std::string& unit);

    // `price` x the factor of `unit`, normalised to a mantissa below 1000.
    static ItemMoney adaptItemMoneyPrice(float price, const std::string& unit = {});
    static ItemMoney addItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2);
    // money1 - money2.
    static ItemMoney subItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2);
    // True when money1 is worth at least money2.
    static bool isFirstItemMoneyBigger(const ItemMoney& money1, const ItemMoney& money2);
    static ItemMoney multiplyItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2);
    static ItemMoney divideItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2);

    // customPriceRatio x 25^(stageId - 1) x 5^k (k from itemType, clamped to 0..2), as
    // 2 (stageId - 1) + k normalised x5 steps; nothing for stageId below 1. The steps are
    // kept per ratio, so a price costs one look-up once its stage has been reached.
    static std::optional<ItemMoney> getItemMoneyPriceByStageAndItemType(int stageId, int itemType,
                                                                        int customPriceRatio);
    // damge x 9^(stageId - 1) as normalised x3 steps, kept like the stage prices;
    // nothing for stageId below 1.
    static std::optional<ItemMoney> getItemMoneyPriceByStageAndShootDamge(int stageId, int damge);

    static int getUpgradeRatio(int level);
    static int getShootUpgradeRatio(int level);
    // "1.50K", "2M", "999".
    static std::string getFormatedNumber(double value);
};
