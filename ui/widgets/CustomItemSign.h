// The day items of the sign-in calendar: CustomItemSign (days 1 to 4, item
// "ui://sign/CustomItemSign") and CustomItemSignLarge (day 5, item
// "ui://sign/CustomItemSignLarge"). Each shows its day, the day's amount and icon, and
// on the controller "signState" whether the day is signed:
//
//   0 not signed   1 signed   2 due (can be signed now)   3 can be signed ahead by video
//
// The sign-ahead button asks for "ad_advance_sign" with the item's position (0 to 4)
// through the sign-in panel that filled it; the panel pays the day when the video
// answers.
#pragma once
#include "framework/view/CustomComponent.h"

#include <functional>
#include <string>

namespace wexa {
class Button;
class Controller;
class Loader;
class Text;
} // namespace wexa

class CustomItemSignBase : public CustomComponent {
public:
    int itemIdx = 0;
    std::string advId = "ad_advance_sign";
    wexa::Controller* signStateCtrl = nullptr;
    wexa::Text* labelDay = nullptr;
    wexa::Text* labelAmount = nullptr;
    wexa::Button* buttonAdvanceSign = nullptr;
    // Asks for the sign-ahead video of a position; set by the panel that fills the item
    // (unset: the item asks the ad manager itself).
    std::function<void(int idx)> onAdvanceSign;

    void getExportNodeNames() override;
    void onCreate() override;

    void setGameInfo(int idx, bool isSigned, bool canSign);
    void updateSign(bool isSigned);
    void updateCanSignin(bool canSign);
    void onClickItem();
    void on_click_buttonAdvanceSign();

protected:
    // Shows the icon of the day's reward: a skin's icon or an item's.
    virtual void showIcon(const std::string& url, bool skin) = 0;
};

class CustomItemSign : public CustomItemSignBase {
public:
    static constexpr const char* URL = "ui://sign/CustomItemSign";
    wexa::Loader* loaderIcon = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;

protected:
    void showIcon(const std::string& url, bool skin) override;
};

class CustomItemSignLarge : public CustomItemSignBase {
public:
    static constexpr const char* URL = "ui://sign/CustomItemSignLarge";
    wexa::Loader* loaderIconCoin = nullptr;
    wexa::Loader* loaderIconSkin = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;

protected:
    void showIcon(const std::string& url, bool skin) override;
};
