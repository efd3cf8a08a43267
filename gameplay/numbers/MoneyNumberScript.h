// A number on a coloured sign that the shooter mode floats over its units, pooled under
// "moneyNumberText". setMoney2 shows it on background bgType, floats and shrinks it and
// returns it to the pool; setMoney shows a value without animation.
#pragma once
#include "gameplay/numbers/CustomNumberScript.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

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
};
