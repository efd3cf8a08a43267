// One entry of an upgrade list (item "ui://main/CustomItemUpgrade"). No screen of the
// game fills it and the item is not bound to this class, so the UI library builds it as
// a plain component; its button only writes a log line.
#pragma once
#include "framework/view/CustomComponent.h"

#include <string>

namespace wexa {
class Button;
class Group;
class Loader;
class Text;
} // namespace wexa

class CustomItemUpgrade : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomItemUpgrade";

    wexa::Loader* loaderIcon = nullptr;
    wexa::Loader* loaderMoneyIcon = nullptr;
    wexa::Text* textName = nullptr;
    wexa::Text* textLevel = nullptr;
    wexa::Text* textLevelAdd = nullptr;
    wexa::Text* textAbility = nullptr;
    wexa::Text* textAbilityAdd = nullptr;
    wexa::Text* textMoneyAmount = nullptr;
    wexa::Group* groupMoney = nullptr;
    wexa::Button* buttonUpgrade = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}

    void on_click_buttonUpgrade();
};
