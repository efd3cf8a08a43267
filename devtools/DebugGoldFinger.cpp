#include "devtools/DebugGoldFinger.h"

#include "devtools/DeveloperTools.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Root.h"

void DebugGoldFinger::getExportNodeNames() {
    if (!resNode) return;
    ExportViewTool::bindButton(*resNode, getSourceName(), "buttonOpen", buttonOpen, [this] { on_click_buttonOpen(); });
}

void DebugGoldFinger::onLoaded() {
    if (!buttonOpen) return;
    buttonOpen->on(wexa::EventType::TouchBegin, [this](wexa::EventContext& ctx) {
        ctx.captureTouch();
        if (resNode) {
            // The pointer in the UI's stage coordinates, taken into the panel's own.
            const glm::vec2 local = resNode->globalToLocal(ctx.position);
            offset = {local.x, local.y, 0};
        }
        startClickTime = kestle::Time::time();
        stopDrag();
        dragTimer_ = wexa::Timers::inst().add(0, 0, [this](const std::any& p) { updatePos(p); });
    });
    buttonOpen->on(wexa::EventType::TouchEnd, [this](wexa::EventContext&) { stopDrag(); });
}

void DebugGoldFinger::updatePos(const std::any&) {
    if (!resNode) return;
    const glm::vec2 pointer = wexa::Root::inst().pointerPosition();
    // The panel's top-left goes where the grab point must be minus the grab offset,
    // in the coordinates of the panel's parent.
    const glm::vec2 topLeft = pointer - glm::vec2(offset.x, offset.y);
    const glm::vec2 p = resNode->parent() ? resNode->parent()->globalToLocal(topLeft) : topLeft;
    resNode->setXY(p.x, p.y);
}

void DebugGoldFinger::on_click_buttonOpen() {
    if (kestle::Time::time() - startClickTime < TAP_SECONDS) devtools::openDebugMain();
}

void DebugGoldFinger::stopDrag() {
    if (dragTimer_) wexa::Timers::inst().remove(dragTimer_);
    dragTimer_ = 0;
}

void DebugGoldFinger::dispose() {
    stopDrag();
    DebugBase::dispose();
}
