/*
 * Shows one promoted game as a wobbling icon and keeps asking the channel for a new offer.
 * onCreate asks once and then again at the end of each round of the animation; answers come back
 * as an event, pass the type check and reach fillData. The icon and onTap both use the first entry
 * of the stored list, so a tap leads to the game on display.
 */
#include "ui/panels/ViewJumpGameSingle.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ToolsUI.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Tween.h"
#include "services/channel/mgrSdk.h"

#include <any>

void ViewJumpGameSingle::getExportNodeNames() {
    ExportViewTool::bindNode(*resNode, getSourceName(), "loaderIcon", loaderIcon);
}

void ViewJumpGameSingle::onCreate() {
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const std::any& d) {
        if (auto* reply = std::any_cast<SdkStruct::R_openJumpGame>(&d)) onMsgOpenJumpResult(*reply);
    });
    ToolsUI::registerTouch(this, [this](QKTouchEventContext& e) {
        if (e.bClick) onTap();
    });
    setVisible(false);
    mgrSdk::openJump(JUMP_TYPE, 0);
    // Without an icon there is no sequence, so the request above is the only one made.
    if (!loaderIcon) return;
    auto s = tween::sequence();
    // One round lasts 4.1 s: 1.5 s of rest, 0.6 s of wobble and 2 s of rest, then the next
    // request.
    s->appendInterval(1.5f)
        ->append(wexa::Tween::rotate(*loaderIcon, 5, 0.1f))
        ->append(wexa::Tween::rotate(*loaderIcon, -5, 0.2f))
        ->append(wexa::Tween::rotate(*loaderIcon, 5, 0.2f))
        ->append(wexa::Tween::rotate(*loaderIcon, 0, 0.1f))
        ->appendInterval(2.0f)
        ->appendCallback([this] { mgrSdk::openJump(JUMP_TYPE, 0); });
    s->setLoops(-1);
    s->setAutoKill(false);
    s->setTarget(kestle::Handle<kestle::Object>(loaderIcon));
    rotationTween = s;
}

void ViewJumpGameSingle::onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& reply) {
    if (reply.type != JUMP_TYPE) return;
    fillData(reply.jumpInfo);
}

void ViewJumpGameSingle::fillData(const std::vector<SdkStruct::JumpInfoData>& list) {
    if (list.empty()) {
        // The old list stays in datas, which is why onTap tests visible() as well.
        setVisible(false);
        return;
    }
    setVisible(true);
    datas = list;
    if (loaderIcon) loaderIcon->setUrl(datas.front().url.str());
}

void ViewJumpGameSingle::onTap() {
    if (!visible() || datas.empty()) return;
    mgrSdk::jumpOtherGame(datas.front().index.str(), JUMP_TYPE, "");
}

void ViewJumpGameSingle::dispose() {
    ViewBase::dispose();
    // The sequence loops without end and its callback captures this, so it has to be stopped with
    // the view.
    if (rotationTween) rotationTween->kill();
    rotationTween.reset();
}
