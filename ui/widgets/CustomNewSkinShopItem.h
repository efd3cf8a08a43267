// One skin of the skin shop (item "ui://skin/CustomNewSkinShopItem"): its icon, its
// bonus ("+5%威力", "+2速度", "+10s时间") and how it is had, chosen by the controller
// "state" (the look table below); "typeState" shows the tab (1 normal, 2 rare, 3 epic).
//
//   0 owned and in use            1 owned from the start        2 locked, plays still needed
//   3 locked, had by no road the shop offers                    4 locked ad skin (ad count)
//   5 ad skin (or one of no road) owned                         6 / 7 hidden find, locked / owned
//   8 / 9 sign-in, locked / owned 10 / 11 prize box, locked / owned
//
// Only an owned skin can be put on. The ad button asks for
// "unlock_skin" with the skin id; the shop counts the watched ad when it succeeds.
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

class CustomNewSkinShopItem : public CustomComponent {
public:
    static constexpr const char* URL = "ui://skin/CustomNewSkinShopItem";

    wexa::Controller* stateCtrl = nullptr;
    wexa::Controller* typeStateCtrl = nullptr;
    int skinId = 0;
    std::string advId = "unlock_skin";
    wexa::Loader* loaderIcon = nullptr;
    wexa::Text* labelAddRate = nullptr;
    wexa::Text* labelUsing = nullptr;
    wexa::Group* groupAddRate = nullptr;
    wexa::Button* buttonSelect = nullptr;
    wexa::Button* buttonAd = nullptr;
    wexa::Button* buttonSignGot = nullptr;
    wexa::Button* buttonEasterEgg = nullptr;
    wexa::Button* buttonPrize = nullptr;
    wexa::Button* buttonPlayedGot = nullptr;
    wexa::Button* buttonBuy = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;

    // Shows the skin `skinId` on the tab `type` (1 to 3).
    void setGameInfo(int skinId, int type);
    // The item's bonus text for a row's addType and addCount; empty for another kind.
    static std::string bonusText(int addType, int addCount);

    void on_click_buttonSelect();
    void on_click_buttonAd();
    void on_click_buttonSignGot();
    void on_click_buttonEasterEgg();
    void on_click_buttonPrize();
    void on_click_buttonPlayedGot();
    void on_click_buttonBuy();
};
