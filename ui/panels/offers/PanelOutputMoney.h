// The money machine's extra payout: four times the payout for the ad
// "extral_get_money", paid by the popup itself (mgrGame::addPlayerMoney) once, on the
// success of its own request. The offer reads "+" and the amount with its unit, the
// mantissa carried into the next unit from 1000 on (+1M, not +1000K) and every "."
// drawn as "_". Needs its context; a grid ad "panel_output_money_grid_ad" shows while
// it is open when the ad manager allows it at opening.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelOffer.h"

#include <optional>

namespace wexa {
class Component;
class Image;
class Text;
} // namespace wexa

class PanelOutputMoney : public PanelOffer {
public:
    static constexpr const char* AD_POINT = "extral_get_money";
    static constexpr const char* GRID_AD = "panel_output_money_grid_ad";

    std::optional<PanelOutputMoneyContext> ctx;
    wexa::Text* labelRewardNum = nullptr;
    wexa::Component* LRT_comMoney = nullptr; // the money bar widget; shows the player's money by itself
    wexa::Text* labelTitle = nullptr;
    wexa::Image* imageStar01 = nullptr;
    wexa::Image* imageStar02 = nullptr;
    wexa::Image* imageStar03 = nullptr;
    wexa::Image* imageShine = nullptr;

    std::string PANEL_NAME() override { return "额外领取"; }
    std::string getSourceName() override { return "ui://main/PanelOutputMoney"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_ad();
    void onMsgAdvShow(const AdvUserData& e);

    // The offered amount: four times the payout, carried into larger units from 1000 on.
    static ItemMoney offeredMoney(const ItemMoney& payout);
    // "+10K", "+1_2", "+1M".
    static std::string rewardText(const ItemMoney& money);
};
