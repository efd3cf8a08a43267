// The donut mode's clue tips: each tip of the stage has a free half, uncovered by a
// tap, and an ad half, uncovered by the rewarded ad "get_eat_clue". Opened by the tip
// zones of the stage view with a PanelDonutSingleTipContext: one tip alone (bSingle),
// or every tip of the stage with previous and next buttons, starting at the first tip
// whose ad half is still covered. Uncovered ad halves are kept for the stage in
// mgrGame::donutAdTipLookFlagDict; each uncovering posts "REFRESH_DONUT_COLLECTION_TIP"
// with "uncovered / tips" for the main game panel.
//
// The tips are the stage view's donut_stage_tip_db rows by index; a context index
// outside them is taken into range, and a stage without tips shows no tip.
#pragma once
#include "gameplay/adzones/PanelDonutSingleTipContext.h"

#include "framework/config/DbTables.h"
#include "framework/view/PanelBase.h"

#include <any>
#include <array>
#include <string>
#include <vector>

namespace wexa {
class Button;
class Component;
class Node;
class Text;
} // namespace wexa

class PanelDonutSingleTip : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelDonutSingleTip";
    static constexpr const char* AD_POINT = "get_eat_clue";
    static constexpr int FREE_FLAG = 1;
    static constexpr int AD_FLAG = 2;
    static constexpr int MAX_TIPS = 5;
    static constexpr float FADE_SECONDS = 0.3f;

    std::string advName;
    PanelDonutSingleTipContext ctx;
    db_d::RowRef<db_d::donut_stage_tip_db> tipData;
    std::vector<db_d::RowRef<db_d::donut_stage_tip_db>> listStageTipArr;
    float originBtnPosY = 0;
    bool bEffecting = false;

    wexa::Node* imageFreeMask = nullptr;
    wexa::Node* imageAdMask = nullptr;
    std::array<wexa::Node*, MAX_TIPS> imageTitles{};
    wexa::Text* labelFreeTip = nullptr;
    wexa::Text* labelAdTip = nullptr;
    wexa::Button* buttonFreeLook = nullptr;
    wexa::Button* buttonAdLook = nullptr;
    wexa::Button* buttonAdedLook = nullptr;
    wexa::Button* buttonPrevious = nullptr;
    wexa::Button* buttonNext = nullptr;
    wexa::Button* buttonClose = nullptr;
    wexa::Component* groupFreeContent = nullptr;
    wexa::Component* groupAdContent = nullptr;
    wexa::Component* groupPN = nullptr;

    std::string PANEL_NAME() override { return PANEL_CLASS; }
    std::string getSourceName() override { return "ui://donut/PanelDonutSingleTip"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void refreshUi();
    void doLook(int type);
    void onMsgAdvShow(const std::any& e);
    void on_click_buttonFreeLook();
    void on_click_buttonAdLook();
    void on_click_buttonAdedLook();
    void on_click_buttonPrevious();
    void on_click_buttonNext();
    void on_click_buttonClose();

    // The stage's tips of a stage-view template, by index.
    static std::vector<db_d::RowRef<db_d::donut_stage_tip_db>> tipsOf(const std::string& prefabName);
    static bool adHalfUncovered(int position);
    static void registerOpener();

private:
    void layoutButtons();
};
