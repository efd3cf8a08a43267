// The stage result popup, opened by the stage controller when a stage is finished: it
// pays the stage money (or, with the diamond switch, 100 diamonds; 200 for a rewarded
// video), can offer a share of the recorded gameplay video and a banner after moving
// its buttons down, and runs the controller's continuation once, whichever way the
// player leaves it (OK, continue, or a successful doubling video).
//
// The money reward is normalised when the panel opens, so the amount shown is the
// amount paid. The continue-style close pays the shown reward too: it replaces the OK
// button, and a reward on screen that no button pays would be lost.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "gameplay/stage/StagePanels.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Text.h"

#include <any>
#include <string>

class PanelResultSuccess : public PanelBase {
public:
    PanelResultSuccess() = default;

    static constexpr const char* SOURCE = "ui://main/PanelResultSuccess";
    static constexpr const char* AD_DOUBLE_DIAMOND = "result_double_diamond";
    static constexpr const char* AD_GRID = "panel_result_suc_grid_ad";
    static constexpr const char* AD_BANNER = "banner_PanelResultSuccess";
    // Where the button group waits while the banner may show (design y).
    static constexpr float kBtnsBottomY = 940;

    // Registers the panel with the stage controller's panel openers.
    static void registerOpener();

    PanelResultSuccessContext ctx;
    std::string effPath = "Assets/Game/res/effect/fx_ribbon_01.prefab";
    int diamondAmount = 100;
    bool bSharePrepare = false;
    bool bGridAd = false;
    float _oriBtnsPosY = 0;

    wexa::Image* imageShine = nullptr;
    wexa::Image* imageStar01 = nullptr;
    wexa::Image* imageStar02 = nullptr;
    wexa::Image* imageStar03 = nullptr;
    wexa::Image* imageGoodWord = nullptr;
    // The money bar widget of the base package, bound by its node.
    wexa::Component* LRT_comMoney = nullptr;
    wexa::Button* buttonOk = nullptr;
    wexa::Button* buttonAd = nullptr;
    wexa::Button* buttonNativeBannerGo = nullptr;
    wexa::Button* buttonContinueClose = nullptr;
    wexa::Button* buttonShare = nullptr;
    wexa::Text* labelRewardNum = nullptr;
    wexa::Group* groupBtns = nullptr;
    wexa::Graph* graphEffHolder = nullptr;

    std::string PANEL_NAME() override { return "关卡结算"; }
    std::string getSourceName() override { return SOURCE; }
    void getExportNodeNames() override;
    void onAddPreLoadRes(TaskManager& task) override;
    void onLoaded() override;
    void dispose() override;

    void on_click_buttonOk();
    void on_click_buttonAd();
    void on_click_buttonShare();
    void on_click_buttonContinueClose();
    void on_click_buttonNativeBannerGo();
    void onMsgAdvShow(const std::any& data);
    void onMsgSdkVideoShareSuc(const std::any& data);
    void onMsgSdkVideoShareFail(const std::any& data);

    // "+12.5K": the mantissa as a plain decimal without trailing zeros, then the unit.
    static std::string rewardText(const ItemMoney& money);

private:
    bool diamondMode() const;
    void payShownReward();
    void finish();
    void bannerStep(float openedAt);
    bool finished_ = false;
    offer_frame::OfferRequests requests;
};
