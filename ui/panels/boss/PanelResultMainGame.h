// The boss-damage result of the main game (mode 26) and the new-year dinner (mode 28):
// it pays floor(damage / 100 x param3) coins of the current stage's view row (three
// times that for the "ad_result_super_double" video). In mode 26 it also counts the
// played game, advances the skin earned by playing and, when that skin's count is
// reached, opens the skin offer half a second later. A stage without its view row pays
// nothing (logged). Each way out pays once and runs the continuation once.
#pragma once
#include "modes/boss/BossPanels.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

#include <any>
#include <string>

class PanelResultMainGame : public PanelBase {
public:
    static constexpr const char* SOURCE = "ui://main/PanelResultMainGame";

    static void registerOpener();

    PanelResultMainGame() { bOpenAndCloseAnim = true; }

    PanelResultMainGameContext ctx;
    std::string advId = "ad_result_super_double";
    int adDoubleRatio = 3;
    int rewardCount = 0;
    wexa::Controller* stateCtrl = nullptr;

    wexa::Group* groupBtns = nullptr;
    wexa::Loader* loaderSkinIconBg = nullptr;
    wexa::Loader* loaderSkinIcon = nullptr;
    wexa::Text* labelSkinProgress = nullptr;
    wexa::Text* labelRewardCount = nullptr;
    wexa::Text* labelDamage = nullptr;
    wexa::Text* labelAdAddCount = nullptr;
    wexa::Button* buttonOk = nullptr;
    wexa::Button* buttonAd = nullptr;

    std::string PANEL_NAME() override { return "新皮肤结算界面"; }
    std::string getSourceName() override { return SOURCE; }
    void onPrepareData() override;
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void on_click_buttonOk();
    void on_click_buttonAd();
    void onMsgAdvShow(const std::any& data);
    void doClose();

    // floor(damage / 100 x param3), in single precision.
    static int rewardFor(int damage, int param3);

private:
    bool closed_ = false;
    bool askedAd_ = false;
};
