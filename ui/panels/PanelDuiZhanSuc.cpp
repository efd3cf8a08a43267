/*
 * Starts the closing timer on load and hands control back through the callback on disposal.
 */
#include "ui/panels/PanelDuiZhanSuc.h"

#include "progress/ProgressPanels.h"

#include "framework/timer/Timer.h"
#include "framework/view/Director.h"
#include "platform/kestle/Log.h"

#include <memory>

void PanelDuiZhanSuc::onLoaded() {
    if (auto* c = std::any_cast<PanelDuiZhanSucContext>(&context)) ctx = *c;
    else kestle::Log::warning("PanelDuiZhanSuc: opened without its context");
    std::weak_ptr<PanelBase> self = panelSelf();
    // The weak pointer and the isClosed test leave alone a banner that went away before the two
    // seconds were up.
    Timer::callLater(kShowSeconds, [self] {
        if (auto p = self.lock(); p && !p->isClosed()) p->close(false);
    });
}

void PanelDuiZhanSuc::dispose() {
    // Once, however the banner goes.
    if (!callbackRun_) {
        // Set before the call, so a dispose() re-entered from the callback cannot run it again.
        callbackRun_ = true;
        if (auto cb = std::move(ctx.callback)) cb();
    }
    PanelBase::dispose();
}

void PanelDuiZhanSuc::registerOpener() {
    ProgressPanels::registerPanel(stage_panels::PANEL_DUI_ZHAN_SUC,
                                  [](std::any c) { Director::openPanelByWait<PanelDuiZhanSuc>(std::move(c)); });
}
