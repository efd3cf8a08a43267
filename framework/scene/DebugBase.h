// The base of the developer panels: the panel base's defaults on the TOP layer, named
// "debugbase" unless a panel names itself.
#pragma once
#include "framework/view/PanelBase.h"

#include <string>

class DebugBase : public PanelBase {
public:
    DebugBase() { panelLayer = PANEL_LAYER::TOP; }
    std::string PANEL_NAME() override { return "debugbase"; }
};
