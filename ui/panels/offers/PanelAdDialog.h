// The ad question: shows the context's text; the yes button asks for the context's ad
// point, whose success (of this popup's own request) closes the dialog and runs
// sureCallback; the no button closes and runs cancleCallback. A refused or failed ad
// leaves it open. Needs its context, with an ad point.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/OfferFrame.h"

#include "framework/view/PanelBase.h"

#include <optional>

namespace wexa {
class Button;
class Text;
} // namespace wexa

class PanelAdDialog : public PanelBase {
public:
    PanelAdDialog();

    std::optional<PanelAdDialogContext> ctx;
    wexa::Text* labelTitle = nullptr;
    wexa::Text* text_desc = nullptr;
    wexa::Button* button_no = nullptr;
    wexa::Button* button_yes = nullptr;

    std::string PANEL_NAME() override { return "看广告提示弹窗"; }
    std::string getSourceName() override { return "ui://main/PanelAdDialog"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_yes();
    void on_click_button_no();
    void onMsgAdvShow(const AdvUserData& e);

private:
    offer_frame::OfferRequests requests;
};
