// One helper of a recruit list (item "ui://main/CustomItemRecruit"). No screen of the game
// fills it: its two press-scale buttons only write a log line.
#pragma once
#include "framework/view/CustomComponent.h"

#include <string>

namespace wexa {
class Button;
class Group;
class Loader;
class Text;
} // namespace wexa

class CustomItemRecruit : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomItemRecruit";

    wexa::Loader* loaderIcon = nullptr;
    wexa::Loader* loaderMoneyIcon = nullptr;
    wexa::Text* textName = nullptr;
    wexa::Text* textLevel = nullptr;
    wexa::Text* textLevelAdd = nullptr;
    wexa::Text* textCarryCount = nullptr;
    wexa::Text* textCarryCountAdd = nullptr;
    wexa::Text* textSpeedCount = nullptr;
    wexa::Text* textSpeedCountAdd = nullptr;
    wexa::Text* textUnlockTip = nullptr;
    wexa::Text* textMoneyAmount = nullptr;
    wexa::Group* groupLevel = nullptr;
    wexa::Group* groupCarry = nullptr;
    wexa::Group* groupSpeed = nullptr;
    wexa::Group* groupMoney = nullptr;
    wexa::Button* buttonRecruit = nullptr;
    wexa::Button* buttonUpgrade = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}

    void on_click_buttonRecruit();
    void on_click_buttonUpgrade();
};
