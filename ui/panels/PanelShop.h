// The older skin list: the skins whose opening date has come and that suit the mode in
// use (cleaner skins in mode 7 only, tornado skins alone in mode 6), by decreasing
// sortOrder, each a CustomItemShop. While open it shows the grid ad when that point is
// active. Any successful "unlock_skin" closes it; the main game panel does the unlock.
// Nothing in the game opens it yet.
#pragma once
#include "framework/view/PanelBase.h"

#include <string>
#include <vector>

namespace wexa {
class Button;
class List;
} // namespace wexa
struct AdvUserData;

class PanelShop : public PanelBase {
public:
    static constexpr const char* GRID_AD = "panel_shop_grid_ad";

    PanelShop();

    bool bGridAd = false;
    wexa::List* list = nullptr;
    wexa::Button* buttonBack = nullptr;
    wexa::Button* buttonNativeBannerGo = nullptr;

    std::string PANEL_NAME() override { return "商店界面"; }
    std::string getSourceName() override { return "ui://main/PanelShop"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void refreshData();
    void onMsgAdvShow(const AdvUserData& e);
    void on_click_buttonBack();
    void on_click_buttonNativeBannerGo();

    // The listed skin ids for the mode, in list order.
    static std::vector<int> listedSkinIds(int modeId);
};
