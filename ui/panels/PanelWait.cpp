/*
 * Keeps a loading cover up until two independent things have happened: the fade-in time has run
 * out and the awaited scene change has reported its end. Each sets its own flag and calls
 * tryCloseLoadingPanel, which goes ahead only when both are set. A reported failure closes the
 * panel without waiting for either.
 */
#include "ui/panels/PanelWait.h"

#include "ui/panels/mgrAlert.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Tween.h"

PanelWait::PanelWait() {
    panelLayer = PANEL_LAYER::TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bShowMask = false;
    bOpenAndCloseAnim = false;
}

void PanelWait::getExportNodeNames() {
    ExportViewTool::bindNode(*resNode, getSourceName(), "graphLoading", graphLoading);
    ExportViewTool::bindNode(*resNode, getSourceName(), "imageLoading", imageLoading);
}

void PanelWait::CustomDely(EmptyCallback callback) {
    Timer::callLater(FADE_TIME, [callback] { if (callback) callback(); }, Timer::Owner(this));
}

void PanelWait::onLoaded() {
    QKEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this, [this](const std::any& e) { onMsgLoadEnd(e); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_FAIL, this, [this](const std::any& e) { onMsgLoadFail(e); });
    playInAnimation([this] { tryCloseLoadingPanel(); });
}

void PanelWait::playInAnimation(EmptyCallback callback) {
    if (imageLoading) {
        imageLoading->setAlpha(0);
        wexa::Tween::fade(*imageLoading, 1.0f, FADE_TIME);
    }
    // The end of the fade-in is timed apart from the tween, so the callback also runs when
    // imageLoading is null.
    Timer::callLater(
        FADE_TIME,
        [this, callback] {
            bAnimPlayEnd = true;
            if (callback) callback();
        },
        Timer::Owner(this));
}

void PanelWait::onMsgLoadEnd(const std::any& e) {
    const int* mine = std::any_cast<int>(&context);
    const int* got = std::any_cast<int>(&e);
    // Without a number on both sides nothing matches, so a panel opened without a context ignores
    // these messages.
    if (!mine || !got || *mine != *got) return;
    bSceneLoadEnded = true;
    tryCloseLoadingPanel();
}

void PanelWait::onMsgLoadFail(const std::any& e) {
    const int* mine = std::any_cast<int>(&context);
    const int* got = std::any_cast<int>(&e);
    if (!mine || !got || *mine != *got || closing_) return;
    closing_ = true;
    kestle::Log::error("PanelWait: the scene change " + std::to_string(*got) + " failed");
    mgrAlert::alertText(LOAD_FAILED_TEXT);
    close(false);
}

bool PanelWait::tryCloseLoadingPanel() {
    // A load that ends 0.1 s after opening is refused here and picked up by the timer at 0.3 s, so
    // the panel closes at about 0.6 s.
    if (!bSceneLoadEnded || !bAnimPlayEnd || closing_) return false;
    // Set before the fade-out, so a repeated end message or a late failure cannot start a second
    // close.
    closing_ = true;
    if (imageLoading) wexa::Tween::fade(*imageLoading, 0.0f, FADE_TIME);
    Timer::callLater(FADE_TIME, [this] { close(false); }, Timer::Owner(this));
    return true;
}
