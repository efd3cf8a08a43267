// A screen or popup: a view with a layer and a style for the Director's stacks, a dim
// mask behind its content, an optional open and close animation, and hooks in a fixed
// order. Opened only through Director::openPanel (and its variants); closed with close().
//
// Opening: full stage size, the mask (black, alpha 0 fading to panelMaskAlpha in 0.3 s),
// pushed on its layer and focused, then the content is built. When it is ready:
// CustomDely(opener's callback), then centring (bResetRootNode), onWeight, onLoaded and
// onOpenComplete (after the open animation when bOpenAndCloseAnim).
//
// Timers of the animations are bound to the panel: nothing of them runs once it is
// disposed. A panel is removed and "UI_PANEL_CLOSED" sent once, however often close()
// is called.
#pragma once
#include "framework/utils/Callbacks.h"
#include "framework/view/PANEL_LAYER.h"
#include "framework/view/PANEL_STYLE.h"
#include "framework/view/ViewBase.h"
#include "platform/wexa/Image.h"

#include <memory>
#include <string>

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

    bool isClosed() const { return closed_; }

protected:
    std::shared_ptr<PanelBase> panelSelf() { return std::static_pointer_cast<PanelBase>(shared_from_this()); }

private:
    void removePanel();
    bool closing_ = false;
    bool closed_ = false;
};
