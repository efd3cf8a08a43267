/*
 * Turns one finger's touch into steering, held in the static JoyStick state that other code reads.
 * A touch begin claims the finger and announces the start, moves of that finger shift the knob,
 * and the touch's end, hiding the stick or the frame watcher leads to finishTouch, which announces
 * the end. touchId is -1 while no finger steers.
 */
#include "ui/widgets/CustomJoyStick.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "gameplay/joystick/JoyStick.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Tween.h"

namespace {

const char* eventTypeName(wexa::EventType t) {
    switch (t) {
    case wexa::EventType::Click: return "Click";
    case wexa::EventType::TouchBegin: return "TouchBegin";
    case wexa::EventType::TouchMove: return "TouchMove";
    case wexa::EventType::TouchEnd: return "TouchEnd";
    default: return "Other";
    }
}

} // namespace

void CustomJoyStick::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "touchArea", touchArea);
    ExportViewTool::bindNode(*this, s, "spriteBg", spriteBg);
    ExportViewTool::bindNode(*this, s, "spriteCenter", spriteCenter);
}

// The watcher is kept in watcher_ so that dispose can stop it.
void CustomJoyStick::onCreate() {
    on(wexa::EventType::TouchBegin, [this](wexa::EventContext& c) { _onTouchBegin(c); });
    on(wexa::EventType::TouchMove, [this](wexa::EventContext& c) { _onTouchMove(c); });
    on(wexa::EventType::TouchEnd, [this](wexa::EventContext& c) { _onTouchEnd(c); });
    on(wexa::EventType::Click, [this](wexa::EventContext& c) { _onClick(c); });
    putAtRest();
    if (touchArea) touchArea->setVisible(false);
    JoyStick::isUiMode = true;
    watcher_ = Timer::callLoopFrame([this] { watchSteering(); }, Timer::Owner(this));
}

bool CustomJoyStick::isSteering() const { return touchId != -1 && JoyStick::activeDir; }

// Centres both sprites and makes them fully transparent: in a 300 by 200 component they go to
// (150, 100).
void CustomJoyStick::putAtRest() {
    const glm::vec2 centre{width() * 0.5f, height() * 0.5f};
    // The cast gives both entries one type, which the braced list needs.
    for (wexa::Node* n : {spriteBg, static_cast<wexa::Node*>(spriteCenter)}) {
        if (!n) continue;
        n->setAlpha(0);
        n->setXY(centre.x, centre.y);
    }
}

void CustomJoyStick::_onTouchBegin(wexa::EventContext& context) {
    // While one finger steers, a second one is ignored.
    if (JoyStick::activeDir) return;
    touchId = context.touchId;
    touchStart = globalToLocal(context.position);
    JoyStick::startDir(touchStart);
    if (spriteBg) spriteBg->setXY(touchStart.x, touchStart.y);
    if (spriteCenter) spriteCenter->setXY(touchStart.x, touchStart.y);
    // Capturing keeps the moves and the end of this touch coming here after the finger leaves the
    // component.
    context.captureTouch();
    QKEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
}

void CustomJoyStick::_onTouchMove(wexa::EventContext& context) {
    if (!JoyStick::activeDir) return;
    if (context.touchId != touchId) return;
    JoyStick::moveDir(globalToLocal(context.position));
    // The knob is placed from the start point, not from the finger: start (100, 200), direction
    // (1, 0) and offset 40 give (140, 200).
    const glm::vec2 knob = touchStart + JoyStick::uiDirection * JoyStick::offset;
    if (spriteCenter) spriteCenter->setXY(knob.x, knob.y);
}

void CustomJoyStick::_onTouchEnd(wexa::EventContext& context) {
    if (context.touchId != touchId || !JoyStick::activeDir) return;
    finishTouch();
}

void CustomJoyStick::finishTouch() {
    // Cleared first, so isSteering is already false when the end message goes out, and a listener
    // that hides the stick does not end the touch again.
    touchId = -1;
    // Running tweens are killed before putAtRest, or they could write over the values it sets.
    if (spriteBg) wexa::Tween::kill(*spriteBg, false);
    if (spriteCenter) wexa::Tween::kill(*spriteCenter, false);
    putAtRest();
    JoyStick::endDir();
    QKEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_END);
}

void CustomJoyStick::_onClick(wexa::EventContext& context) {
    kestle::Log::info("_onClick===========");
    kestle::Log::info(std::string("EventContext ") + eventTypeName(context.type) + " touchId " +
                      std::to_string(context.touchId) + " at " + std::to_string(context.position.x) + ", " +
                      std::to_string(context.position.y));
}

void CustomJoyStick::onVisibilityChanged() {
    if (!visible() && isSteering()) finishTouch();
}

// Catches a touch whose end event does not arrive, by asking each frame whether the stick is still
// on show and the finger still down.
void CustomJoyStick::watchSteering() {
    if (!isSteering() || isDisposed()) return;
    if (!visibleOnStage() || !wexa::Root::inst().isTouching(touchId)) finishTouch();
}

void CustomJoyStick::dispose() {
    if (isDisposed()) return;
    // Read before the base class is disposed of, as the end message below depends on it.
    const bool steering = isSteering();
    watcher_.stop();
    CustomComponent::dispose();
    // A steering touch cut short by the disposal still ends once, so whoever started on
    // the begin message (play, the hole's steering pose) sees its end.
    if (steering) {
        touchId = -1;
        JoyStick::endDir();
        QKEventDispatcher::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_END);
    }
    // The flag is static and outlives this stick; left true, it would make the next one refuse
    // every touch begin.
    JoyStick::activeDir = false;
}
