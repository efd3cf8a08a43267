/*
 * Turns touch events on a bound node into short scale tweens and passes simple property access
 * through to that node. attach finds or adds the behaviour and setGuiNode connects the listeners,
 * which call press and release. The two share bTouchBegin, so a release counts only after a press.
 */
#include "framework/view/ScaleButton.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Tween.h"

KESTLE_COMPONENT(ScaleButton) { c.field("bTween", &ScaleButton::bTween); }

ScaleButton* ScaleButton::attach(wexa::Node* node) {
    kestle::GameObject* go = node ? node->displayObject() : nullptr;
    if (!go) return nullptr;
    // An existing behaviour is reused, so a display object does not collect a second one through
    // attach.
    auto* sb = go->getComponent<ScaleButton>();
    if (!sb) sb = go->addComponent<ScaleButton>();
    return sb->setGuiNode(node);
}

ScaleButton* ScaleButton::setGuiNode(wexa::Node* node) {
    guiNode = kestle::Handle<wexa::Node>(node);
    if (!node) return this;
    // The listeners hold this behaviour weakly: a press after it is gone does nothing.
    kestle::Handle<kestle::Object> self(this);
    // Builds a listener for the given member function, resolving the weak handle at each event.
    auto call = [self](void (ScaleButton::*fn)()) {
        return [self, fn](wexa::EventContext&) {
            if (auto* b = dynamic_cast<ScaleButton*>(self.get())) (b->*fn)();
        };
    };
    node->on(wexa::EventType::TouchBegin, call(&ScaleButton::press));
    node->on(wexa::EventType::TouchEnd, call(&ScaleButton::release));
    node->on(wexa::EventType::RollOut, call(&ScaleButton::release));
    return this;
}

void ScaleButton::press() {
    bTouchBegin = true;
    if (auto* n = guiNode.get(); n && bTween) wexa::Tween::scale(*n, {1.1f, 1.1f}, 0.05f)->setEase(tween::Ease::OutQuad);
}

void ScaleButton::release() {
    // Rolling out and then lifting the finger calls release twice; the first call clears the flag,
    // so the second starts no tween.
    if (!bTouchBegin) return;
    bTouchBegin = false;
    if (auto* n = guiNode.get(); n && bTween) wexa::Tween::scale(*n, {1.0f, 1.0f}, 0.05f)->setEase(tween::Ease::OutBack);
}

// The handle is tested on each access, since the node can be destroyed while this behaviour lives
// on.
bool ScaleButton::visible() const { return guiNode ? guiNode->visible() : false; }
void ScaleButton::setVisible(bool v) {
    if (guiNode) guiNode->setVisible(v);
}
float ScaleButton::x() const { return guiNode ? guiNode->x() : 0; }
void ScaleButton::setX(float v) {
    if (guiNode) guiNode->setX(v);
}
float ScaleButton::y() const { return guiNode ? guiNode->y() : 0; }
void ScaleButton::setY(float v) {
    if (guiNode) guiNode->setY(v);
}
float ScaleButton::alpha() const { return guiNode ? guiNode->alpha() : 0; }
void ScaleButton::setAlpha(float v) {
    if (guiNode) guiNode->setAlpha(v);
}
