// A screen or popup: a view with a layer and a style for the Director's stacks, a dim
// mask behind its content, an optional open and close animation, and hooks in a fixed
// order. Opened only through Director::openPanel (and its variants); closed with close().
//
// Opening: full stage size, the mask (black, alpha 0 fading to panelMaskAlpha in 0.3 s),
// pushed on its layer and focused, then the content is built. When it is ready:
// CustomDely(opener's callback), then centring (bResetRootNode), onWeight, onLoaded and
// onOpenComplete (after the open animation when bOpenAndCloseAnim).
//
// Adaptations from the configuration tables, each doing nothing until the tables have
// loaded and reaching the game services through ViewServiceHooks:
//   - cross-promotion (content ready, jump_point_event_db): a "comJumpSingle" child of
//     the content, anchored top-left when named "CC_LLT...", gets a ViewJumpGameSingle
//     when the row's index is in cop_db::jump_single_switchs;
//   - interstitial (content ready, ad_banner_int_ui_db): the row's intEventId is asked
//     of the ad manager (outside the guide unless b_inst_in_guide);
//   - native banner (every focus change, layers UI and UI_TOP): the row's bannerEventId
//     is shown, kept for ad_banner_refresh_cd seconds, or closed; a per-frame watcher
//     shows the "buttonNativeBannerGo" child while the local banner panel is visible;
//   - view-time statistics (every focus change, ui_statis_duration_db): stage start on
//     focus, stage end on losing it.
//
// Timers of the animations, effects and the banner watcher are bound to the panel:
// nothing of them runs once it is disposed. One banner watcher runs per panel, however
// often the focus changes. A panel is removed and "UI_PANEL_CLOSED" sent once, however
// often close() is called.
#pragma once
#include "framework/timer/Timer.h"
#include "framework/utils/Callbacks.h"
#include "framework/view/PANEL_LAYER.h"
#include "framework/view/PANEL_STYLE.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Object.h"
#include "platform/wexa/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestle {
class GameObject;
}
namespace wexa {
class Button;
}

// An effect shown by a panel: the graph that holds it and its engine object.
struct EffData {
    kestle::Handle<wexa::Node> holder;
    kestle::Handle<kestle::Object> eff;
};

class PanelBase : public ViewBase {
public:
    PanelBase();
    ~PanelBase() override;

    int panelLayer = PANEL_LAYER::UI;
    PANEL_STYLE panelStyle = PANEL_STYLE::DIALOG;
    bool isFocus = false;
    bool bOpenAndCloseAnim = false;
    bool bResetRootNode = true;
    bool bShowMask = true;
    std::shared_ptr<wexa::Graph> panelMask;
    float panelMaskAlpha = 0.7f;
    // Effect address -> the effects shown from it, in the order added.
    std::map<std::string, std::vector<EffData>> effs;

    // The native banner shown now (empty: none), when it was shown (game time) and how
    // long it stays before another focus change may replace it.
    static inline std::string showingBannerAdvId;
    static inline float lastShowingNativeBannerTime = 0;
    static inline float NATIVE_BANNER_REFRESH_INTERVALE = 0;

    // A short name of the panel.
    virtual std::string PANEL_NAME() = 0;

    void create(SuccessCallback callback = nullptr) override;
    void onCreate() override;
    void setTop() override;
    void setBottom() override;
    void dispose() override;

    // Runs the opener's callback; a panel may delay it.
    virtual void CustomDely(EmptyCallback callback) {
        if (callback) callback();
    }
    virtual void onWeight() {}
    virtual void onLoaded() {}
    virtual void onOpenComplete() {}
    virtual void onFocus(bool focus);
    virtual void close(bool imm = false);
    virtual void onPanelOpenAnim(EmptyCallback onEnd);
    virtual void onPanelCloseAnim(EmptyCallback onEnd);

    using EffectCallback = std::function<void(kestle::GameObject*)>;
    // Loads the object template at `url` and shows an instance centred in `holder`
    // (depth 100, uniform `scale`); removed after `duration` seconds when above 0. The
    // callback gets the instance, or null when nothing loaded or the panel is gone.
    void addEffect(const std::string& url, wexa::Graph* holder, float duration, float scale,
                   EffectCallback callback = nullptr);
    void removeEffect(const std::string& url, wexa::Graph* holder);

    bool isClosed() const { return closed_; }
    // The banner go-button watcher is running.
    bool bannerWatcherRunning() const { return bannerWatcher_.isRunning(); }

    // Tests: no banner shown.
    static void resetBannerState();

protected:
    std::shared_ptr<PanelBase> panelSelf() { return std::static_pointer_cast<PanelBase>(shared_from_this()); }

    void adaptJumpOtherGame();
    void adaptInterstitialAdv();
    void adaptBannerAdv();
    void adaptStatis(bool focus);

private:
    void removePanel();
    void watchBannerGo(Timer& self);
    void destroyEffects();
    Timer bannerWatcher_;
    bool bannerGoLooked_ = false;
    bool bannerGoClickAdded_ = false;
    kestle::Handle<wexa::Node> bannerGo_;
    bool closing_ = false;
    bool closed_ = false;
};
