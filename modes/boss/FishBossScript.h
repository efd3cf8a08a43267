// The boss of a boss fight, on the root of every boss template (the template named by
// the stage's stage_view_db.param1): a ragdoll that can be switched on, the point the
// throws fly to, the test that reports the fallen boss as swallowed, and the new-year
// dinner's dishes. With the ragdoll off the boss is an animated body whose root box
// collider is the trigger that thrown objects touch; with it on the animation stops and
// its parts fall as solid bodies.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace kestle {
class RigidBody;
class CapsuleCollider;
class BoxCollider;
class Animator;
} // namespace kestle

class FishBossScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::SkinnedMeshRenderer> fishMenshRenderer;
    kestle::Handle<kestle::GameObject> bodyCheckTransform;
    kestle::Handle<kestle::GameObject> attackHolder;
    std::vector<kestle::Handle<kestle::GameObject>> newYearDinnerResultDishObjList;
    std::vector<kestle::Handle<kestle::RigidBody>> ragrollRigidBodyList;
    std::vector<kestle::Handle<kestle::CapsuleCollider>> ragrollCapsuleColliderList;
    std::vector<kestle::Handle<kestle::BoxCollider>> ragrollBoxColliderList;
    bool bRagdolling = false;
    bool bEated = false;

    // The height below which the fallen boss counts as swallowed.
    static constexpr float kSwallowedY = -5.0f;

    void onCreated() override;
    void onBegin() override;
    void onFrame() override;

    void setRagdollEnable(bool bEnable);
    void addRagrollForce(float x, float y, float z);
    // Shows the dishes earned by a damage percentage; shown dishes stay shown.
    void showNewYearDinnerResultDish(int progress);
    int getShowedDishCount() const;
    // The boss's animator, on the root or below it; null when it has none.
    kestle::Animator* animator() const;
    // The world point the throws aim at (the root when the template has no holder).
    glm::vec3 attackPoint() const;
};

// The mode-24 and mode-26 boss templates may carry these; they add nothing.
class VerrinBossScript : public FishBossScript {};
class MainGameBossScript : public FishBossScript {};
