// The game-drawn ad panels as the ad manager sees them: the native banner
// (`PanelLocalBanner`, opened without a context, found in any layer) and the native
// interstitial (`PanelLocalInterstitial`, a singleton opened with a NativeAdvLoadedData).
//
// Those panel classes belong to the UI layer above this one, so the UI layer installs
// them once at start-up:
//
//   AdvNativePanels::install<PanelLocalBanner, PanelLocalInterstitial>();
//
// Banner must derive from PanelBase and offer fillEmpty() and its `userData` (the
// AdvUserData of the last content it was given). Until something is
// installed, an open banner is still found among the open panels by its item name, and
// a request to open one is logged and skipped.
#pragma once
#include "services/adv/NativeAdvLoadedData.h"

#include "framework/view/Director.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

class AdvNativePanels {
public:
    using PanelPtr = std::shared_ptr<PanelBase>;
    static constexpr const char* BANNER_NAME = "PanelLocalBanner";
    static constexpr const char* INTERSTITIAL_NAME = "PanelLocalInterstitial";

    struct Ops {
        std::function<void()> openBanner;
        std::function<PanelPtr()> findBanner;
        std::function<void(const PanelPtr&)> fillEmpty;
        std::function<std::any(PanelBase&)> bannerUserData;
        std::function<void(const NativeAdvLoadedData&)> openInterstitial;
    };

    template <class Banner, class Interstitial>
    static void install() {
        Ops o;
        o.openBanner = [] { Director::openPanel<Banner>(); };
        o.findBanner = []() -> PanelPtr { return Director::findPanel<Banner>(-1); };
        o.fillEmpty = [](const PanelPtr& p) {
            if (auto b = std::dynamic_pointer_cast<Banner>(p)) b->fillEmpty();
        };
        o.bannerUserData = [](PanelBase& p) -> std::any {
            auto* b = dynamic_cast<Banner*>(&p);
            return b ? std::any(b->userData) : std::any();
        };
        o.openInterstitial = [](const NativeAdvLoadedData& d) { Director::openPanelWithSingleton<Interstitial>(d); };
        set(std::move(o));
    }
    // Any unset operation falls back to the default described above.
    static void set(Ops ops);
    static void reset() { set({}); }

    static void openBanner();
    static PanelPtr findBanner();
    static void fillEmpty(const PanelPtr& banner);
    // The banner's userData, or nothing.
    static std::any bannerUserData(PanelBase& banner);
    static void openInterstitial(const NativeAdvLoadedData& data);

private:
    static Ops& ops();
};
