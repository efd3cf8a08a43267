/*
 * Forwards the ad manager's banner and interstitial calls to one shared set of callbacks, which
 * set replaces as a whole. Each callback is tested on its own, so a partly filled set works. Where
 * one is missing, the call falls back to a lookup by name, an empty value or a logged warning.
 */
#include "services/adv/AdvNativePanels.h"

#include "platform/kestle/Log.h"

// Built on first use, so a call from another file's static initialisation already finds it
// constructed.
AdvNativePanels::Ops& AdvNativePanels::ops() {
    static Ops o;
    return o;
}

void AdvNativePanels::set(Ops o) { ops() = std::move(o); }

void AdvNativePanels::openBanner() {
    if (ops().openBanner) ops().openBanner();
    else kestle::Log::warning(std::string("mgrAdv: no ") + BANNER_NAME + " panel class is installed; banner not opened");
}

AdvNativePanels::PanelPtr AdvNativePanels::findBanner() {
    if (ops().findBanner) return ops().findBanner();
    return Director::findPanelByName(BANNER_NAME);
}

void AdvNativePanels::fillEmpty(const PanelPtr& banner) {
    if (!banner) return;
    if (ops().fillEmpty) ops().fillEmpty(banner);
    else kestle::Log::warning(std::string("mgrAdv: no ") + BANNER_NAME + " panel class is installed; content not emptied");
}

std::any AdvNativePanels::bannerUserData(PanelBase& banner) {
    return ops().bannerUserData ? ops().bannerUserData(banner) : std::any();
}

void AdvNativePanels::openInterstitial(const NativeAdvLoadedData& data) {
    if (ops().openInterstitial) ops().openInterstitial(data);
    else kestle::Log::warning(std::string("mgrAdv: no ") + INTERSTITIAL_NAME + " panel class is installed; interstitial not opened");
}
