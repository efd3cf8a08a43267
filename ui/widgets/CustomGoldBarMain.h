// The money counter (item "ui://base/CustomGoldBarMain"; node cc_LRT_comMoney of the main
// game, money-output and stage result panels, cc_LRT_FishBosscomMoney of the boss result
// panel, CC_comItemCoin of the sign-in panel). It shows the player's big-number money
// ("12.34M", "7", "0" below 1), or in modes 24, 26 and 28 the coin count (item "2"),
// refilled on "ITEM_CHANGE" and "PLAYER_ITEM_MONEY_CHANGED" until disposed.
#pragma once
#include "framework/view/CustomComponent.h"
#include "progress/ItemMoney.h"

#include <any>
#include <string>

namespace wexa {
class Text;
}

class CustomGoldBarMain : public CustomComponent {
public:
    static constexpr const char* URL = "ui://base/CustomGoldBarMain";

    wexa::Text* labelCurrGold = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData();
    void onMsgItemChange(const std::any& data);

    // The mantissa cut (not rounded) to hundredths, up to two decimals without trailing
    // zeros, then the unit; "0" when the cut mantissa is below 1.
    static std::string moneyText(const ItemMoney& money);
    // The modes whose bar counts coins instead of money.
    static bool showsCoins(int modeId);
};
