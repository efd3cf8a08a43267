// A behaviour that makes a UI node grow a little while it is pressed: 1.1 x 1.1 in
// 0.05 s on a touch begin, back to 1 x 1 in 0.05 s (back-out) on the touch end or when
// the pointer rolls out, once per press.
//
//   go->addComponent<ScaleButton>()->setGuiNode(button);
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "platform/wexa/Node.h"

class ScaleButton : public kestle::Behaviour {
public:
    kestle::Handle<wexa::Node> guiNode;
    bool bTween = true;
    bool bTouchBegin = false;

    // Binds to the node's touch begin, touch end and roll out; returns this behaviour.
    ScaleButton* setGuiNode(wexa::Node* node);
    // The behaviour on the node's display object, added when missing and bound to the
    // node; null without a node or display object.
    static ScaleButton* attach(wexa::Node* node);

    // The node's properties; without a node they read false or 0 and writes do nothing.
    bool visible() const;
    void setVisible(bool v);
    float x() const;
    void setX(float v);
    float y() const;
    void setY(float v);
    float alpha() const;
    void setAlpha(float v);

private:
    void press();
    void release();
};
