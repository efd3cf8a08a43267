// A swallowable object of the battle mode (13). The player's hole swallows it as any
// object (the base's rules); a computer hole whose level is at least the object's
// battle eat type minus one swallows it too: the object jumps into the hole and goes
// out, and the view puts it back where it stood after its countdown (30 upkeep ticks).
#pragma once
#include "gameplay/eat/EatableObjectScript.h"

#include "platform/kestle/GameObject.h"

#include <glm/glm.hpp>

class EatableObjectScriptBattle : public EatableObjectScript {
public:
    static constexpr int kReviveCountDown = 30;

    int iBattleEatType = 1;
    int reviveCountDown = kReviveCountDown;
    // Where it stood when created, in its parent's space.
    glm::vec3 _oriPos{0.0f};
    glm::vec3 _oriEulerAngle{0.0f};
    kestle::Handle<kestle::GameObject> _oriParent;

    void onCreated() override;
    void onBegin() override;
    void onContactBegin(kestle::Collider& other) override;

    // Back where it stood when created, resting and shown.
    void resetEnable();
};
