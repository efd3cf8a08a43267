// One VIP gift of the gift list (item "ui://vipGift/CustomVipGiftItem"): "typeState"
// pages 0 to 2 show reward types 1 (skins), 2 (permanent extra time) and 3 (coins),
// pages 3 to 5 their wide form. The videos watched for the gift are counted in its
// bag item; until they reach the need the video button reads have/need ("1/3"),
// afterwards the "received" mark shows.
#pragma once
#include "framework/view/CustomComponent.h"

#include <functional>
#include <string>

namespace wexa {
class Button;
class Controller;
class Text;
} // namespace wexa

class CustomVipGiftItem : public CustomComponent {
public:
    static constexpr const char* URL = "ui://vipGift/CustomVipGiftItem";
    static constexpr float WIDE_WIDTH = 278.0f;

    int giftId = 0;
    std::string advId = "ad_vip_gift";
    wexa::Controller* typeStateCtrl = nullptr;
    wexa::Text* labelGotTip = nullptr;
    wexa::Button* buttonAd = nullptr;
    // Asks for the gift's video; set by the panel that fills the item (unset: the item
    // asks the ad manager itself).
    std::function<void(int giftId)> onAskVideo;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;

    void setGameInfo(int giftId);
    void on_click_buttonAd();

    // Videos a gift needs (1 while b_once_ad_count is 1) and the videos watched for it.
    static int needOf(int giftId);
    static int haveOf(int giftId);
    // Whether the gift was paid. A paid gift keeps at least its row's whole need in the
    // bag, so the switch does not make a gift whose videos were counted in part look paid.
    static bool receivedOf(int giftId);
};
