// The five-day sign-in calendar. The day that is due (mgrSign) is signed for free with
// the main button, or for the "ad_sign" video that pays ten times the day's reward; a
// later day whose row allows it is signed ahead for the "ad_advance_sign" video. The
// calendar state is mgrSign's; the panel pays each day's sign_db reward.
//
// A day is paid only when the signing is allowed at that moment (the due day not yet
// signed, or a later day that may be signed ahead and is not signed) and mgrSign records
// it: a late video, a second answer of one request or an answer of another screen's
// request pays nothing.
//
// Opened by the main game panel by name ("PanelSign"); a PanelSignContext's closeCb runs
// when the main button closes it.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "framework/view/PanelBase.h"

#include <functional>
#include <string>

namespace wexa {
class Button;
}
class CustomGoldBarMain;
class CustomItemSignBase;

struct PanelSignContext {
    std::function<void()> closeCb;
};

class PanelSign : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelSign";
    static constexpr int DAY_ITEMS = 5;
    static constexpr int AD_MULTIPLE = 10;

    PanelSign();

    std::string advId = "ad_sign";
    std::string advIdAdvance = "ad_advance_sign";
    PanelSignContext ctx;
    CustomGoldBarMain* comItemCoin = nullptr;
    wexa::Button* buttonSign = nullptr;
    wexa::Button* buttonAd = nullptr;
    CustomItemSignBase* items[DAY_ITEMS] = {};

    std::string PANEL_NAME() override { return "签到界面"; }
    std::string getSourceName() override { return "ui://sign/PanelSign"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void updateCanSignin();
    void fillData();
    // Pays day iDay (ten times with bAd) when it may be signed now; false when not.
    bool signinSuc(int iDay, bool bAd);
    void on_click_buttonSign();
    void on_click_buttonAd();
    void onMsgAdvShow(const AdvUserData& e);

    static void registerOpener();

private:
    void askAdvanceSign(int idx);
    offer_frame::OfferRequests requests_;
};
