// The more-modes panel: one start button per mode that remote configuration lists
// (cop_db::more_mode_btn_show, and more_mode_top_btn_show for the top row of modes 13
// and 14) and whose unlocking ad point "unlock_game_mode<N>" is active, in the listed
// order. A locked mode (its lock item "<500 + N>" above 0) shows the ad icon and the new
// badge; the mode in use shows "currFlag". A tap hands the mode to the main game panel
// (PanelGame::doClickModeBtn: start it, or ask for its unlocking ad) and closes; the
// close button posts "MSG_SHOW_GAME_MODE_COM" and closes.
//
// Buttons are decided once, when the panel loads. Opened by the main game panel's
// more-modes button, by name ("PanelMoreMode"), with a PanelMoreModeContext.
#pragma once
#include "ui/hud/PanelMoreModeContext.h"

#include "framework/view/PanelBase.h"

#include <string>
#include <vector>

namespace wexa {
class Button;
class Component;
class List;
} // namespace wexa

class PanelMoreMode : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelMoreMode";
    static constexpr int MODE_COUNT = 30;

    // One start button: its node (without the "CC_" prefix), its mode, and whether it
    // is a top-row button.
    struct ModeButton {
        std::string node;
        int mode = 0;
        bool top = false;
        wexa::Button* button = nullptr;
    };

    // The 30 mode buttons in mode order (mode N at N - 1).
    std::vector<wexa::Button*> modeBtnList;
    PanelMoreModeContext ctx;
    wexa::Component* comModeBtns = nullptr;
    // Every start button, the 30 mode buttons and the two top ones, in the order their
    // visibility is decided: modes 1 to 11, 13, 13-top, 12, 14, 14-top, 15 to 30.
    std::vector<ModeButton> buttons;
    wexa::Button* buttonClose = nullptr;
    wexa::List* btnModeList = nullptr;
    wexa::List* topBtnModeList = nullptr;

    PanelMoreMode();

    std::string PANEL_NAME() override { return "更多模式界面"; }
    std::string getSourceName() override { return "ui://pgame/PanelMoreMode"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void refreshStartBtns();
    void refreshCurrStartModeFlag();
    void onClickModeBtn(int mode);
    void on_click_buttonClose();

    // The button of a node name ("buttonStartMode13_top"), or null.
    wexa::Button* buttonOf(const std::string& node) const;
    static void registerOpener();
};
