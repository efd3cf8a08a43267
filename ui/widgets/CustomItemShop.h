// One skin of the older skin list (item "ui://main/CustomItemShop"): name, icon and what
// can be done with it, chosen by the controller "itemState": 0 owned, 1 owned and in
// use, 2 locked (an ad unlocks it), 3 locked, bought with diamonds, 4 locked, collected
// by fragments (3 and 4 in diamond mode, cop_db::b_use_diamond 1, only).
//
// Use sets the skin in use; take off sets "no skin" (0), which the hole shows as its
// bare look; the ad button asks for "unlock_skin" with the skin id, which the main game
// panel rewards; diamonds buy the skin when enough are held.
#pragma once
#include "framework/view/CustomComponent.h"

#include <string>

namespace wexa {
class Button;
class Controller;
class Group;
class Loader;
class Text;
} // namespace wexa

class CustomItemShop : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomItemShop";
    static constexpr const char* DIAMOND_ITEM = "1";

    int skinId = 0;
    wexa::Controller* itemStateCtrl = nullptr;
    wexa::Text* labelName = nullptr;
    wexa::Text* labelAttrValue = nullptr;
    wexa::Text* labelAttrTypeTip = nullptr;
    wexa::Button* buttonRemove = nullptr;
    wexa::Button* buttonUse = nullptr;
    wexa::Button* buttonAdGet = nullptr;
    wexa::Button* buttonDiamond = nullptr;
    wexa::Button* buttonFragment = nullptr;
    wexa::Loader* loaderIcon = nullptr;
    wexa::Group* groupAttrTip = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;

    void setGameInfo(int skinId);
    // A float as it prints shortest ("5", "1.5").
    static std::string numberText(float v);

    void on_click_buttonUse();
    void on_click_buttonRemove();
    void on_click_buttonAdGet();
    void on_click_buttonDiamond();
    void on_click_buttonFragment();
};
