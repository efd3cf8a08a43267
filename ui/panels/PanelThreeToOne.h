// The three-in-one boost offer of the boss-style modes: one rewarded video of
// "levelup_hole_Three" raises the hole's scale and speed and switches its magnet on
// (takes one of item "830"). In modes 26 and 28 the raise is a staged bonus of the
// running stage (+3 scale, +2 speed); elsewhere one permanent level of each.
//
// The main game panel offers it at the start of play of the boss-style modes (its own
// rule: 14, 20, 24, and 26 and 28 unless the "ad_start_stronger" video was taken) when
// the ad point may show, by name through ProgressPanels; registerOpener() at start-up
// installs that road.
//
// A reward is granted once per request: only an "ADV_SHOW_SUC" that the ad manager
// delivers as the answer to a request this panel sent, and that has not been answered
// yet, counts (offer_frame::OfferRequests, by the ad manager's request ids). A repeated,
// unsolicited or foreign success grants nothing.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "services/adv/AdvUserData.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"

#include <cstddef>
#include <string>

class PanelThreeToOne : public PanelBase {
public:
    static constexpr const char* ADV_NAME = "levelup_hole_Three";
    static constexpr const char* MAGNET_ITEM_ID = "830";

    wexa::Group* groupBtns = nullptr;
    wexa::Button* buttonSeeThree = nullptr;
    wexa::Button* buttonThreeBack = nullptr;

    std::string PANEL_NAME() override { return "PanelThreeToOne"; }
    std::string getSourceName() override { return "ui://pgame/PanelThreeToOne"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonSeeThree();
    void on_click_buttonThreeBack();
    void onMsgAdvShow(const AdvUserData& data);
    // The boosts themselves (the argument is not read).
    void doClickUpgradeThree(bool ignore = false);

    // Lets the main game panel open this offer by its class name (no context).
    static constexpr const char* PANEL_CLASS = "PanelThreeToOne";
    static void registerOpener();

    // Requests sent and not answered yet (tests).
    size_t openRequests() const { return requests_.open(); }

private:
    offer_frame::OfferRequests requests_;
};
