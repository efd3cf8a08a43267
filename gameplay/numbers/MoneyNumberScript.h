// A number on a coloured sign that the shooter mode floats over its units, pooled under
// "moneyNumberText". setMoney2 shows it on background bgType, floats and shrinks it and
// returns it to the pool; setMoney shows a value without animation.
#pragma once
#include "gameplay/numbers/CustomNumberScript.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <string>

class MoneyNumberScript : public kestle::Behaviour {
public:
    // Its children are the alternative sign backgrounds, each with a sprite renderer.
    kestle::Handle<kestle::GameObject> moneyBgObject;
    kestle::Handle<CustomNumberScript> numberScript;

    void setMoney2(const std::string& numValue, int bgType);
    void setMoney(int carLevel, int value);
    // Backgrounds take `order`, the digits order + 100, so they sort above the sign.
    void changeNumberOrderLayer(int order);

private:
    void showBackground(int bgType);
    void float2();
    // The float of the last setMoney2, kept for the next: a pooled sign that shows again
    // restarts them instead of making new ones. riseShare is the share of the rise done.
    std::shared_ptr<tween::Tweener<float>> rise_;
    tween::SequencePtr shrink_;
    std::shared_ptr<tween::Tweener<glm::vec3>> shrinkScale_;
    float riseShare_ = 0;
};
