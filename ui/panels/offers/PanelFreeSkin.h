// The free-skin offer at the first touch of a stage: shows the skin (icon, name, light,
// attribute tip) and asks for "unlock_skin" with the skin id as parameter. The main
// game panel's ad handler unlocks and equips the skin; the popup closes on the success
// of its own request and runs the context's callback after closing, also after a
// decline. Needs its context.
//
// Layout: the standard close layout, then the remote-configured button exchange
// (b_exchange_free_skin_dialog_btn for the first three of every six offers, while
// "no" is shown), the pulses, and the native-banner layout (vertical y 645).
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelOffer.h"

#include "framework/config/DbTables.h"

#include <optional>

namespace wexa {
class Image;
class Loader;
class Text;
} // namespace wexa

class PanelFreeSkin : public PanelOffer {
public:
    static constexpr const char* GRID_AD = "panel_free_skin_grid_ad";

    std::string advName;
    std::optional<PanelFreeSkinContext> ctx;
    tween::SequencePtr seqLoopIcon;
    tween::SequencePtr seqLoopLight;
    wexa::Image* imageLight = nullptr;
    wexa::Loader* loaderIcon = nullptr;
    wexa::Text* labelSkinName = nullptr;
    wexa::Node* groupAttrTip = nullptr;
    wexa::Text* labelAttrValue = nullptr;
    wexa::Text* labelAttrTypeTip = nullptr;

    std::string PANEL_NAME() override { return "免费皮肤"; }
    std::string getSourceName() override { return "ui://skin/PanelFreeSkin"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void on_click_button_ad();
    void decline();
    void onMsgAdvShow(const AdvUserData& e);

private:
    void exchangeButtons();
    void showSkin(const db_d::skin_template_db& row);
    void closeAndCallBack();
};
