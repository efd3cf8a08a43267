// The fish-boss result popup. The main game panel opens it without a context when the
// boss's hit-point bar reaches 0 in modes 14 and 20: it pays money from the stage price
// and the stage's score (price x score x 10), with a multi-video doubling offer. The boss
// view opens it with a context when a mode-24 stage is lost, and the VIP gift panel to
// pay a coin gift: then it pays the context's coins.
//
// The reward is normalised and rounded up once, when the panel opens: the label shows
// exactly what OK pays. Each way out (OK, a successful video) pays once and runs the
// continuation once.
#pragma once
#include "modes/boss/BossPanels.h"

#include "progress/ItemMoney.h"

#include "ui/panels/offers/OfferFrame.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Text.h"

#include <any>
#include <optional>
#include <string>

struct AdvUserData;

class PanelResultSuccessInFishBoss : public PanelBase {
public:
    static constexpr const char* SOURCE = "ui://pgame/PanelResultSuccessInFishBoss";
    static constexpr const char* AD_DOUBLE = "levelup_double";

    static void registerOpener();

    std::optional<PanelResultSuccessInFishBossContext> ctx;
    // The money reward of modes other than 24, 26 and 28, normalised, as shown.
    ItemMoney reward;

    wexa::Image* imageShine = nullptr;
    wexa::Image* imageStar01 = nullptr;
    wexa::Image* imageStar02 = nullptr;
    wexa::Image* imageStar03 = nullptr;
    wexa::Image* imageGoodWord = nullptr;
    wexa::Group* groupTitle = nullptr;
    wexa::Group* groupBtns = nullptr;
    wexa::Component* LRT_FishBosscomMoney = nullptr;
    wexa::Button* buttonOk = nullptr;
    wexa::Button* buttonDouble = nullptr;
    wexa::Text* labelRewardNum = nullptr;

    std::string PANEL_NAME() override { return "PanelResultSuccessInFishBoss"; }
    std::string getSourceName() override { return SOURCE; }
    void onPrepareData() override;
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonOk();
    void on_click_buttonDouble();
    void on_click_buttonAd() { logClick("on_click_buttonAd"); }
    void on_click_buttonNativeBannerGo() { logClick("on_click_buttonNativeBannerGo"); }
    void on_click_buttonContinueClose() { logClick("on_click_buttonContinueClose"); }
    void on_click_buttonShare() { logClick("on_click_buttonShare"); }
    void onMsgAdvShow(const std::any& data);
    void doClose();

    // Whether the mode pays the context's coins (24, 26 and 28).
    static bool paysCoins(int mode);
    // The multi-video factor: 2 below one watched video, else 4n - 2.
    static int videoFactor(int watched);
    // The normalised reward price x (factor x 10) x score, its mantissa rounded up.
    static ItemMoney fishBossReward(const ItemMoney& price, float score, int factor);
    // "563K".
    static std::string moneyText(const ItemMoney& m);

private:
    static void logClick(const char* name);
    bool closed_ = false;
    // The doubling video this panel asked for: only its own answer pays.
    offer_frame::OfferRequests doubleRequests_;
    ItemMoney price_;
    float score_ = 0;
};
