// The VIP gift list: the gifts of vip_gift_db by increasing id (skins gifts only while
// a skin is left to be won by videos). Each "ad_vip_gift" video watched for a gift
// adds 1 to its bag item; the video that reaches the gift's need pays it once: skins
// won by videos (a got-new-skin popup each, one after the other), a permanent extra
// time for the main game's stages ("MSG_MAIN_GAME_ADD_FOREVER_TIME"), or coins.
//
// A paid gift keeps its bag count at the row's own need at least, so it stays received
// whatever b_once_ad_count says later; a video for a gift already received pays
// nothing, and each success counts once, for a request this panel sent.
//
// Opened by the main game panel by name ("PanelVipGift"), without context.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "framework/view/PanelBase.h"
#include "progress/ProgressPanels.h"

#include <deque>
#include <string>

namespace wexa {
class Button;
class List;
} // namespace wexa

class PanelVipGift : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelVipGift";

    PanelVipGift();

    std::string advId = "ad_vip_gift";
    wexa::List* giftList = nullptr;
    wexa::Button* buttonClose = nullptr;

    std::string PANEL_NAME() override { return "vip礼包弹窗"; }
    std::string getSourceName() override { return "ui://vipGift/PanelVipGift"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void onMsgAdvShow(const AdvUserData& e);
    void getGift(int giftId);
    void on_click_buttonClose();

    // The gift ids the list shows, in order.
    static std::vector<int> listedGiftIds();
    static void registerOpener();

private:
    offer_frame::OfferRequests requests_;
};
