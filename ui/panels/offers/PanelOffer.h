// The common frame of the offer popups with the full button set: an ad button, the
// decline buttons (close cross, "no", "continue", "give up"), the native banner's "go"
// button and their group, the ad-button pulse and an optional grid ad.
//
// A member binds its nodes with bindStandardNodes, naming its handlers, and runs the
// frame's steps in its own order from onLoaded:
//
//   bindStandardNodes({}, [this] { on_click_button_ad(); }, [this] { decline(); });
//   ...
//   requestGridAd("panel_level_up_scale_grid_ad");
//   applyCloseLayout();
//   startAdPulse();
//   adaptNativeBanner(735, 630);
//
// Disposal kills the pulse and closes a grid ad that was requested, then the panel's
// own disposal runs.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "framework/view/PanelBase.h"
#include "platform/tween/Sequence.h"

#include <optional>
#include <string>

namespace wexa {
class Button;
class Group;
} // namespace wexa

class PanelOffer : public PanelBase {
public:
    wexa::Button* button_ad = nullptr;
    wexa::Button* buttonClose = nullptr; // "CC_buttonClose", or "cc_button_close" where named so
    wexa::Button* button_no = nullptr;
    wexa::Button* buttonContinueClose = nullptr;
    wexa::Button* buttonGiveup = nullptr;
    wexa::Button* buttonNativeBannerGo = nullptr;
    wexa::Group* groupBtns = nullptr; // the member's button group, whatever its node is named
    tween::SequencePtr seqLoopBtnAd;
    bool bGridAd = false;

    void dispose() override;

    // The decline buttons, each running the member's decline; the native banner's go
    // button only writes a log line.
    void on_click_buttonClose();
    void on_click_button_no();
    void on_click_buttonContinueClose();
    void on_click_buttonGiveup();
    void on_click_buttonNativeBannerGo();

protected:
    // Which standard nodes a member has, and under which names.
    struct StandardNodes {
        const char* closeField = "buttonClose";
        const char* groupField = "groupBtns"; // null: no group
        bool giveup = true;
    };
    void bindStandardNodes(const StandardNodes& nodes, EmptyCallback onAd, EmptyCallback onDecline);

    // Requests the grid ad when the ad manager allows it now; bGridAd tells whether it
    // was sent, so disposal closes only what was shown.
    void requestGridAd(const std::string& gridAdvName);
    void applyCloseLayout();
    void startAdPulse();
    // The native-banner layout over the standard nodes; grayY none keeps the go
    // button's y.
    void adaptGrayNativeBannerGo(std::optional<float> grayY, float verticalY);

    offer_frame::OfferRequests requests;

private:
    void declineBy(const char* button);
    EmptyCallback onDecline_;
    std::string gridAdvName_;
};
