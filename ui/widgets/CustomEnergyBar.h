// The energy bar (item "ui://base/CustomEnergyBar"): its counter shows the coins (item
// "2"; above 99,999 in thousands, "123.4K"), refilled on "ITEM_CHANGE" until disposed.
// While infinite energy runs it shows "无限体力" and, every frame, the time left of the
// 24 hours as "hh:mm:ss"; afterwards the time is empty and the counter keeps its text
// until the next "ITEM_CHANGE".
#pragma once
#include "framework/timer/Timer.h"
#include "framework/view/CustomComponent.h"

#include <any>
#include <cstdint>
#include <string>

namespace wexa {
class Text;
}

class CustomEnergyBar : public CustomComponent {
public:
    static constexpr const char* URL = "ui://base/CustomEnergyBar";
    static constexpr const char* INFINITE_TEXT = "无限体力";
    static constexpr int64_t INFINITE_SECONDS = 86400;

    wexa::Text* labelCurrEnergy = nullptr;
    wexa::Text* labelRemainTime = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData();
    void onMsgItemChange(const std::any& data);
    // The per-frame update (run by a frame timer owned by the bar).
    void onUpdate();

    // The counter's text for a coin amount.
    static std::string coinText(int64_t coins);

private:
    Timer frame_;
};
