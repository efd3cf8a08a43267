// The frame of the offer popups with two buttons: "cc_buttonAd" asks for the ad and
// "cc_buttonOk" declines. A member binds them with bindTwoButtons from
// getExportNodeNames and keeps its ad requests in `requests`.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "framework/view/PanelBase.h"

namespace wexa {
class Button;
}

class PanelTwoButtonOffer : public PanelBase {
public:
    wexa::Button* buttonAd = nullptr;
    wexa::Button* buttonOk = nullptr;

protected:
    void bindTwoButtons(EmptyCallback onAd, EmptyCallback onOk);
    offer_frame::OfferRequests requests;
};
