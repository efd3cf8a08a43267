// The floating plus-amount text that rises over the hole when something pays. The
// caller takes it from the pool under "moneyAddText" (or clones the model), places and
// shows it and calls setNum; the text rises, resets and goes back to the pool itself.
//
//   auto* text = ...;  text->gameObject().setActive(true);
//   text->setNum(MoneyAddTextScript::formatMoneyText(mgrGame::adaptItemMoneyPrice(12.345f, "K")));
#pragma once
#include "gameplay/numbers/CustomNumberScript.h"
#include "progress/ItemMoney.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <string>

class MoneyAddTextScript : public kestle::Behaviour {
public:
    kestle::Handle<CustomNumberScript> numberScript;
    // The power icon shown after the number in mode 26, hidden otherwise.
    kestle::Handle<kestle::GameObject> powerObj;

    // Rises 3 world units in 0.5 s, then returns to the pool.
    void setNum(const std::string& numValue);
    // The same with a gentler rise (1 unit) that adds up with other moves.
    void setNum2(const std::string& numValue);

    // The world money text: "+", the mantissa floored to two decimals in its shortest
    // form, the unit, with every "." shown as "_" (the glyph sets draw "_" as the point).
    static std::string formatMoneyText(const ItemMoney& money);
    // The mantissa part alone: floored to two decimals, shortest form ("12.3", "5").
    static std::string formatMantissa(float pirce);

private:
    void play(const std::string& numValue, bool gentle);
    void finish();
};
