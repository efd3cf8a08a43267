// The battle mode's win banner, opened by the stage controller with a
// PanelDuiZhanSucContext. It closes itself 2 s after it has loaded; whichever way it
// goes, its disposal runs the context's callback once, with which the controller goes
// on (the result panel, then the next stage).
#pragma once
#include "gameplay/stage/StagePanels.h"

#include "framework/view/PanelBase.h"

#include <string>

class PanelDuiZhanSuc : public PanelBase {
public:
    static constexpr float kShowSeconds = 2.0f;

    PanelDuiZhanSucContext ctx;

    std::string PANEL_NAME() override { return stage_panels::PANEL_DUI_ZHAN_SUC; }
    std::string getSourceName() override { return "ui://main/PanelDuiZhanSuc"; }
    void getExportNodeNames() override {}
    void onLoaded() override;
    void dispose() override;

    static void registerOpener();

private:
    bool callbackRun_ = false;
};
