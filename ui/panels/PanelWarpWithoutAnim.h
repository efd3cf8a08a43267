// A transition cover shell ("ui://base/PanelWarpWithoutAnim"): the panel base's defaults and
// nothing of its own. Nothing opens it.
#pragma once
#include "framework/view/PanelBase.h"

class PanelWarpWithoutAnim : public PanelBase {
public:
    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://base/PanelWarpWithoutAnim"; }
    void getExportNodeNames() override {}
};
