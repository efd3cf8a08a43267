// The got-item panel: one item's icon, name, description and amount with a confirm
// button (runs the context's cb, then closes) and a back button (closes only). Its
// context is an ItemInfo; an item missing from item_db leaves the layout as authored.
#pragma once
#include "services/channel/ItemInfo.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

class PanelItemGet : public PanelBase {
public:
    PanelItemGet();

    wexa::Image* imageGotTitle = nullptr;
    wexa::Image* imageUnlockTitle = nullptr;
    wexa::Button* buttonYes = nullptr;
    wexa::Button* buttonBack = nullptr;
    wexa::Loader* imageIcon = nullptr;
    wexa::Text* labelAmount = nullptr;
    wexa::Text* labelName = nullptr;
    wexa::Text* labelDesc = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://main/PanelItemGet"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonYes();
    void on_click_buttonBack();
};
