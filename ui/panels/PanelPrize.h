// The lucky chest: nine closed boxes, a few opened for free, every further three for an
// "ad_add_prize_count" video. A box pays a share of the next hole upgrade's price in
// money (a free box a tenth, a box opened after a video twice that), or in the coin
// modes 24, 26 and 28 coins (item "2": 300 a free box, 600 an ad box). In mode 26 the
// last box can hold a skin still to be won from prize boxes.
//
// The upgrade price that sets the prizes is the next scale price when it is worth the
// most of the next speed, scale and capacity prices (compared by value, units
// included), otherwise the next speed price.
//
// A box number outside 1..9, or a box already open, opens nothing; a box tapped with
// no free open left travels with the video request and opens when that video pays.
// Only successes of this panel's own requests count. The panel closes only through OK
// (shown once the free opens are used), which runs the context's callback.
//
// Opened by name ("PanelPrize"), with or without a PanelPrizeContext.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "modes/boss/BossPanels.h"

#include "framework/view/PanelBase.h"
#include "platform/tween/Sequence.h"
#include "progress/ItemMoney.h"

#include <array>
#include <string>
#include <vector>

namespace wexa {
class Button;
class Component;
class Loader;
} // namespace wexa

class PanelPrize : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelPrize";
    static constexpr const char* ADV_NAME = "ad_add_prize_count";
    static constexpr int BOX_COUNT = 9;

    PanelPrizeContext ctx;
    int maxCount = BOX_COUNT;
    int freeCount = 0;
    int openedCount = 0;
    bool bAd = false;
    float normalPrice = 0.0f;
    float ratio = 0.1f;
    std::vector<ItemMoney> freePrizeList, adPrizeList;
    int bestPrizeSkinId = 0;

    wexa::Component* comBestPrize = nullptr;
    wexa::Loader* loaderBestPrizeIcon = nullptr;
    std::array<wexa::Component*, BOX_COUNT> comPrize{};
    std::array<wexa::Button*, BOX_COUNT> buttonPrize{};
    wexa::Button* buttonOk = nullptr;
    wexa::Button* buttonAd = nullptr;

    std::string PANEL_NAME() override { return "幸运宝箱"; }
    std::string getSourceName() override { return "ui://prize/PanelPrize"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void fillData();
    void doClickPrize(int index);
    void on_click_buttonPrize(int index);
    void on_click_buttonOk();
    void on_click_buttonAd();
    void onMsgAdvShowSuc(const AdvUserData& e);
    void addCoin(const ItemMoney& moneyItem, bool bAd);

    bool isBoxOpen(int index) const;
    // The price the prizes are a share of, from the next speed, scale and capacity
    // upgrade prices.
    static ItemMoney prizeTemplate(const ItemMoney& speed, const ItemMoney& scale, const ItemMoney& capacity);
    static bool isCoinMode(int modeId) { return modeId == 24 || modeId == 26 || modeId == 28; }

    static void registerOpener();

private:
    void preparePrices();
    void startWobble();
    void payBox(int index, std::vector<ItemMoney>& list, float share, bool ad);
    void showBestPrizeInBox(int index);
    std::array<bool, BOX_COUNT> open_{};
    std::vector<tween::SequencePtr> wobbles_;
    offer_frame::OfferRequests requests_;
    bool closing_ = false;
};
