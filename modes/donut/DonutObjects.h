// The swallowable objects of the donut puzzle mode and the two triggers of their small
// puzzles:
// - birds drop a paper when touched before their camera step (one at a time; a
//   swallowed paper re-arms every bird) and catch fire from a burning hole;
// - trees catch fire from a burning hole; their branches then burn out one by one
//   (0.5 to 2 s apart, 3 s each) and drop their fruit, which can be swallowed only
//   then; a tree with every branch gone can be swallowed;
// - the carrot is picked up by a big enough hole and carried until rabbits of both
//   kinds have touched it; each kind's first touch frees a fragment, both free all;
// - rabbits walk towards the hole every 1.5 s once the carrot is carried (the hill
//   rabbits only when near it).
#pragma once
#include "gameplay/eat/DonutEatableObjectScript.h"

#include "framework/timer/Timer.h"
#include "platform/kestle/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace kestle {
class Animator;
class RigidBody;
} // namespace kestle

class DonutBirdEatableObjectScript : public DonutEatableObjectScript {
public:
    kestle::Handle<kestle::GameObject> paperObject; // the paper model (inactive)
    bool bPaperObjectShowing = false;

    void onBegin() override;
    void onContactBegin(kestle::Collider& other) override;
    void dropPaper();
};

class DonutCarrotFragmentEatableObjectScript : public DonutEatableObjectScript {
public:
    bool bUnlocked = false;

    void onContactBegin(kestle::Collider& other) override;
    // Once: leaves the carrot for its grandparent and is thrown out by a random force.
    void onRabbitHited();
};

class DonutCarrotTriggerObjectScript;

// The walking rabbits; the hill and pen kinds differ in when they walk.
class DonutCarrotRabbitEatableObjectScript : public DonutEatableObjectScript {
public:
    kestle::Handle<DonutCarrotTriggerObjectScript> carrotTriggerScript;
    kestle::Handle<kestle::GameObject> effObject;
    kestle::Animator* currAnimator = nullptr;
    kestle::RigidBody* currRigidBody = nullptr;
    Timer loopTimer;
    bool bMoving = false;
    glm::vec3 dirMove{0.0f};

    static constexpr float kLoopSeconds = 1.5f;
    static constexpr float kMoveSeconds = 0.6f;

    void onBegin() override;
    void onFrame() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;
    // One tick of the 1.5 s loop.
    void onLoop();
    void playShow();
    void move();

protected:
    virtual void loopStep() = 0;
    bool carrotCarried() const;
};

class DonutCarrotRabbitInHillEatableObjectScript : public DonutCarrotRabbitEatableObjectScript {
protected:
    void loopStep() override;
};

class DonutCarrotRabbitInPenEatableObjectScript : public DonutCarrotRabbitEatableObjectScript {
protected:
    void loopStep() override;
};

class DonutTreeChildTriggerObjectScript;

class DonutTreeEatableObjectScript : public DonutEatableObjectScript {
public:
    std::vector<kestle::Handle<DonutTreeChildTriggerObjectScript>> childTreeScriptArr;

    void onContactBegin(kestle::Collider& other) override;
    void firedTrigger() override;
};

class DonutTreeFruitEatableObjectScript : public DonutEatableObjectScript {
public:
    void onContactBegin(kestle::Collider& other) override;
    void firedTrigger() override;
};

class DonutCarrotTriggerObjectScript : public kestle::Behaviour {
public:
    int eatableNeedHoleScaleLevel = 0;
    kestle::Handle<kestle::GameObject> effObject;
    bool bRabbitPenHited = false;
    bool bRabbitHillHited = false;
    std::vector<kestle::Handle<DonutCarrotFragmentEatableObjectScript>> fragmentScriptList;
    kestle::Handle<playerHoleRealScript> playerScript;
    bool bHoleHited = false;

    static constexpr float kCarriedRadius = 0.85f;

    void onCreated() override;
    void onFrame() override;
    void onContactBegin(kestle::Collider& other) override;
    bool bothHit() const { return bRabbitPenHited && bRabbitHillHited; }

private:
    void kindHit(bool& flag);
};

class DonutTreeChildTriggerObjectScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> fireObject;
    kestle::Handle<DonutTreeFruitEatableObjectScript> relateFruitScript;
    bool bFired = false;

    static constexpr float kBurnSeconds = 3.0f;

    void onRemoved() override { timer_.stop(); }
    void showFire();
    void hideFire();

private:
    Timer timer_;
};
