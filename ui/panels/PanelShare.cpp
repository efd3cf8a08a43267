/*
 * Takes the picture out of the context, shows it in the mask loader and stops the recording as
 * soon as the panel is loaded. Both share buttons start the same channel share and leave the panel
 * open; it closes on the SDK's success event or the close button.
 */
#include "ui/panels/PanelShare.h"

#include "ui/widgets/CustomMaskLoader.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResAssets.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ScaleButton.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/channel/mgrSdk.h"

PanelShare::PanelShare() { bOpenAndCloseAnim = true; }

void PanelShare::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindButton(*resNode, s, "btn_share", btn_share, [this] { on_click_btn_share(); });
    ExportViewTool::bindNode(*resNode, s, "maskLoader", maskLoader);
    ExportViewTool::bindButton(*resNode, s, "button_close", button_close, [this] { on_click_button_close(); });
    ExportViewTool::bindButton(*resNode, s, "button_play", button_play, [this] { on_click_button_play(); });
    ScaleButton::attach(button_play);
}

void PanelShare::onLoaded() {
    if (auto* c = resNode->getController("time"); c && c->pageCount() > 1) c->setSelectedIndex(1);
    // An empty handle counts as no picture, and the panel then opens without one.
    if (auto* t = std::any_cast<std::shared_ptr<res::Texture2D>>(&context); t && *t) {
        texture2d = *t;
        if (maskLoader) maskLoader->setTexture(texture2d);
    }
    mgrVideoRecorder::stopRecordGameVideo();
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_VIDEO_SHARE_SUC, this, [this](const std::any&) { onMsgVideoShareSuc(); });
}

void PanelShare::on_click_btn_share() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_play() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_close() { close(false); }

void PanelShare::onMsgVideoShareSuc() { close(false); }

void PanelShare::dispose() {
    // The base teardown comes first, while the texture still exists.
    PanelBase::dispose();
    // The picture was handed over to this panel: destroyed with it, at once.
    if (texture2d) texture2d->release();
    // The context holds a second handle to the same texture, so both are dropped once it is
    // released; a repeated dispose then finds nothing to release.
    texture2d.reset();
    context.reset();
}
