// A cross-promotion icon view that the package "channel" carries without nodes or
// behaviour; nothing in the game creates it.
#pragma once
#include "framework/view/ViewBase.h"

#include <string>

class ViewIconHutuiWechat : public ViewBase {
public:
    std::string getSourceName() override { return "ui://channel/ViewIconHutuiWechat"; }
    void getExportNodeNames() override {}
};
