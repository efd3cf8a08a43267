// A transition cover shell ("ui://base/PanelWarpWithWhite"): the panel base's defaults and
// nothing of its own. Nothing opens it.
#pragma once
#include "framework/view/PanelBase.h"

class PanelWarpWithWhite : public PanelBase {
public:
    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://base/PanelWarpWithWhite"; }
    void getExportNodeNames() override {}
};
