// Small behaviours that scenes and object templates carry:
//
//   ColliderEvent     every frame, a press or release of the primary pointer button is
//                     cast as a ray from the main camera; a hit logs "click..." with the
//                     object's name and sends "MSG_ON_CLICK_COLLIDER_DOWN" / "..._UP" at
//                     once with the kestle::RaycastHit as payload (valid during the call).
//   AnimPlayer        plays, holds or triggers the animator of its object (or below it).
//   AutoAddComponent  fits the object's capsule collider to a standing figure at start.
//   MainTest          a test starter: adds the web-build bridge when it wakes; StartGame
//                     waits 3 s and instantiates a test model template.
#pragma once
#include "platform/kestle/Animator.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <string>

class ColliderEvent : public kestle::Behaviour {
public:
    void onFrame() override;
};

class AnimPlayer : public kestle::Behaviour {
public:
    // The speed the animator holds a pose at.
    static constexpr float kHoldSpeed = 0.000001f;

    kestle::Handle<kestle::Animator> _animator;
    float animOriginSpeed = 1;

    void onCreated() override;

    // A negative speed plays at the speed the animator had when this woke.
    void playAnim(const std::string& animName, float normalizedTime, float speed);
    // Holds the state's pose at `normalizedTime`.
    void simulate(const std::string& animName, float normalizedTime);
    void setTrigger(const std::string& name);

private:
    kestle::Animator* animator();
};

class AutoAddComponent : public kestle::Behaviour {
public:
    static constexpr float kHeight = 2.995331f;
    static constexpr float kCenterY = 1.415061f;

    void onBegin() override;
};

class MainTest : public kestle::Behaviour {
public:
    static constexpr const char* TEST_MODEL = "Assets/Game/res/next.prefab";
    static constexpr float kStartDelay = 3.0f;

    void onCreated() override;
    void StartGame();
};
