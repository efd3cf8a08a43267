// The coin and energy bar of the "base" package (item "ui://base/CustomSourceBar"). No
// registration binds it, so the library builds that item as a plain component; the class
// serves code that constructs it itself. It shows the coins (or a set amount), the
// energy (item "3") and, every frame, the "mm:ss" until the next energy point while the
// energy is below its cap.
#pragma once
#include "framework/timer/Timer.h"
#include "framework/view/CustomComponent.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>

namespace wexa {
class Button;
class Graph;
class Image;
class Text;
} // namespace wexa

class PanelBase;

class CustomSourceBar : public CustomComponent {
public:
    static constexpr const char* URL = "ui://base/CustomSourceBar";

    int32_t amount = 0;
    wexa::Image* imageCoin = nullptr;
    wexa::Image* imageEmergy = nullptr;
    wexa::Button* buttonAdd = nullptr;
    wexa::Button* buttonAddEnergy = nullptr;
    wexa::Text* labelItemAmount = nullptr;
    wexa::Text* labelEmergyAmount = nullptr;
    wexa::Text* labelLeftTime = nullptr;
    wexa::Graph* graphaCoinEff = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    // Shows `amount` as the coin text when it is 0 or more, else the coins in the bag.
    void fillData(int32_t shownAmount);
    void onMsgItemChange(const std::any& data);
    void onUpdate();

    int32_t getAmount() const { return amount; }
    void setAmount(int32_t value);

    void on_click_buttonAdd();
    void on_click_buttonAddEnergy();
    // Shows no effect: runs `callback` 0.01 s later.
    void showAddCoinEffect(PanelBase* panel, std::function<void()> callback);

private:
    Timer frame_;
};
