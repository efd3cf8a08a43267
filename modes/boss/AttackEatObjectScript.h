// Added by the boss fight to every thrown object: it reports the object's contact with
// the boss once, as "FISH_BOSS_ATTACKED" with itself as the payload. Light throws (eat
// types 1 and 2) count when they touch the boss, heavy ones (type 3 and every ad throw,
// whose type is multiplied by 30) when they come out of it; a throw that lands before
// either is counted at its landing by the view.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

class AttackEatObjectScript : public kestle::Behaviour {
public:
    int iEatType = 1;
    bool bHited = false;
    kestle::Handle<kestle::GameObject> trialObject;

    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

private:
    void report(kestle::Collider& other, bool entering);
};

// The marker of mode 24's money bill; the money throw removes it before the bill flies.
class VerrinMoneyScript : public kestle::Behaviour {};
