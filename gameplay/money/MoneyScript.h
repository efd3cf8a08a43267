// A money bill printed by the money machine. It flies in with its collider off, lands
// in its grid slot, and when the hole's money check ("PlayerMoneyCheck", a child of the
// hole object) touches it, falls into the hole (a tornado stage jumps it in, mode 7
// sucks it into the cleaner). Below the height -2 it pays its value, shows a floating
// text of the amount, frees its slot and goes back to the pool ("Money").
#pragma once
#include "progress/ItemMoney.h"

#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

class MoneyMachineScript;

class MoneyScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> moneyAddTextObject;
    ItemMoney currItemMoney;
    int moneyIdx = -1;
    kestle::Handle<MoneyMachineScript> moneyMachineScriptRef;
    bool bEated = false;
    bool bHiting = false;
    tween::SequencePtr seqDown;
    bool bTornado = false;

    static constexpr float kPayHeight = -2.0f;

    void onFrame() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;

    bool isEated() const { return bEated; }
    bool isHiting() const { return bHiting; }
    // Pays when hit, not yet paid and below -2 (strictly).
    void checkPay();

private:
    void pay();
    void fallIntoHole(kestle::GameObject& hole);
};
