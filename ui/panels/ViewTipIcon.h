// A short item icon with a signed amount ("+5", "-5", "+0") at a point of the screen: it
// plays its root's transition "in" once and then removes itself (mgrAlert::alertItemTipIcon).
#pragma once
#include "framework/view/ViewBase.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

#include <string>

struct ViewTipIconContext {
    std::string itemId;
    int amount = 0;
};

class ViewTipIcon : public ViewBase {
public:
    wexa::Component* comNode = nullptr;
    wexa::Loader* loaderIcon = nullptr;
    wexa::Text* labelAmount = nullptr;

    std::string getSourceName() override { return "ui://base/ViewTipIcon"; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData(const std::string& itemId, int amount);

    static std::string amountText(int amount);
};
