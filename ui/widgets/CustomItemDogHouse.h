// One kennel of a kennel list (item "ui://main/CustomItemDogHouse"). No screen of the game
// fills it: its buttons only write a log line.
#pragma once
#include "framework/view/CustomComponent.h"

#include <string>

namespace wexa {
class Button;
class Loader;
class Text;
} // namespace wexa

class CustomItemDogHouse : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomItemDogHouse";

    wexa::Text* labelName = nullptr;
    wexa::Text* labelAddTip = nullptr;
    wexa::Text* labelAdd = nullptr;
    wexa::Text* labelCountDown = nullptr;
    wexa::Loader* loaderIcon = nullptr;
    wexa::Button* buttonFollow = nullptr;
    wexa::Button* buttonAdAdopt = nullptr;
    wexa::Button* buttonPutBack = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}

    void on_click_buttonFollow();
    void on_click_buttonAdAdopt();
    void on_click_buttonPutBack();
};
