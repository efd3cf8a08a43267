// The got-new-skin popup: the icon of a skin that was just unlocked and its bonus
// ("威力+5%", "速度+2", "时间+10s"). Its context is a PanelGotNewSkinContext {skinId,
// callback}; OK runs the callback, then closes, so rewards that hand out several skins
// chain one popup after the other through their callbacks.
//
// Only a skin id that is a row of skin_template_db is shown: any other id, or no
// context, closes the popup with an error line (the callback still runs, so a chain
// goes on past a bad entry). The icon is taken only when it is a safe picture address
// (UiAssetAddress.h). The callback runs once, however often OK is tapped while the
// popup fades out.
//
// The progression state opens it by class name (the launch reward): registerOpener()
// at start-up installs that road.
#pragma once
#include "progress/ProgressPanels.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

#include <string>

class PanelGotNewSkin : public PanelBase {
public:
    PanelGotNewSkin();

    wexa::Loader* loaderSkinIcon = nullptr;
    wexa::Text* labelDesc = nullptr;
    wexa::Button* buttonOk = nullptr;
    wexa::Group* groupBtns = nullptr;
    PanelGotNewSkinContext ctx;

    std::string PANEL_NAME() override { return "恭喜获得新皮肤"; }
    std::string getSourceName() override { return "ui://main/PanelGotNewSkin"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void on_click_buttonOk();
    void doClose();

    // The bonus line of a skin row's addType (1 time, 2 speed, 3 power) and addCount;
    // empty for any other type.
    static std::string bonusText(int addType, int addCount);

    // Lets the progression state open this popup (ProgressPanels::PANEL_GOT_NEW_SKIN).
    static void registerOpener();

private:
    // Runs the callback once and closes (at once for a refused skin).
    void finish(bool imm);
    bool done_ = false;
};
