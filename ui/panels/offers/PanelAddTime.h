// The add-time offer: more time on the boss clock for the ad "add_time", which the main
// game panel's ad handler grants. Opened by the in-world add-time zone without a
// context, and by the boss clock running out with a PanelAddTimeContext (bTimeEnd set:
// the time-end pictures show, mode 28 its own set). A decline runs the context's
// cancleCallback, then closes.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelOffer.h"

#include <optional>

namespace wexa {
class Component;
class Image;
} // namespace wexa

class PanelAddTime : public PanelOffer {
public:
    static constexpr const char* AD_POINT = "add_time";

    wexa::Image* timeIcon = nullptr;
    wexa::Image* timeIcon2 = nullptr;
    wexa::Image* imageTimeEnd = nullptr;
    wexa::Image* imageTimeEnd2 = nullptr;
    wexa::Component* comTime = nullptr;
    wexa::Image* imageShine = nullptr;
    std::optional<PanelAddTimeContext> ctx;

    std::string PANEL_NAME() override { return "场景中加时"; }
    std::string getSourceName() override { return "ui://main/PanelAddTime"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_ad();
    void decline();
    void onMsgAdvShow(const AdvUserData& e);
};
