// The diamond counter (item "ui://base/CustomDiamondBarMain", main game panel node
// cc_LRT_comDiamond): the amount of item "1" in the short number form ("999", "1.50K",
// "2M"), refilled on "ITEM_CHANGE" and "PLAYER_ITEM_MONEY_CHANGED" until disposed.
#pragma once
#include "framework/view/CustomComponent.h"

#include <any>
#include <string>

namespace wexa {
class Text;
}

class CustomDiamondBarMain : public CustomComponent {
public:
    static constexpr const char* URL = "ui://base/CustomDiamondBarMain";

    wexa::Text* labelCurrDiamond = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData();
    void onMsgItemChange(const std::any& data);
};
