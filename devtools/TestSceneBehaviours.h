// Small behaviours for animation test scenes, placed on objects by a scene (no code of
// the game adds them): animator flags switched by buttons, copies of a button per death
// animation, a kill key, a panel toggle and a camera shake. Developer builds only.
#pragma once
#include "platform/kestle/Animator.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Routine.h"
#include "platform/kestle/ui/Selectable.h"

#include <string>

// Switches one boolean animator parameter on at a time (the animator on its own object).
class AnimationControl : public kestle::Behaviour {
public:
    std::string currentAnimation;
    void SetAnimation(const std::string& name);
    void SetAnimationIdle();
    // "Death" becomes a random integer from 0 to count - 1; the drawn number is returned.
    int SetDeathAnimation(int count);
};

// One copy of `button` per death animation, stacked from y = 115 under its own object.
class DeathButtonControl : public kestle::Behaviour {
public:
    int countOfAnimations = 0;
    kestle::Handle<kestle::ui::Button> button;
    void onBegin() override;
};

// The digit key 1 sets the animator's "isDead".
class KillSwitch : public kestle::Behaviour {
public:
    kestle::Handle<kestle::Animator> anim;
    void onBegin() override;
    void onFrame() override;
};

class PanelControll : public kestle::Behaviour {
public:
    void PanelToggle();
};

// Shakes the main camera for `duration` seconds, fading out over the last quarter.
class PeriodicShake : public kestle::Behaviour {
public:
    float duration = 0.5f;
    float speed = 3.0f;
    float magnitude = 0.1f;
    bool test = false;
    void onFrame() override;
    void PlayShake();

private:
    kestle::Routine Shake();
};
