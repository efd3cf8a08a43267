/*
 * Switches a boss between an animated state and a physics ragdoll, and reports when the ragdoll
 * has dropped far enough to count as swallowed. Creation gathers the bodies and colliders under
 * the root and starts animated; setRagdollEnable then flips them together and sets bRagdolling,
 * which the per-frame check needs before it looks at the height. The remaining methods show the
 * result dishes and give callers the animator and the point to aim at.
 */
#include "modes/boss/FishBossScript.h"

#include "modes/boss/BossRules.h"

#include "gameplay/eat/RenderQueues.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Material.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>

namespace {
template <class C>
void describeBoss(C& c) {
    c.field("fishMenshRenderer", &FishBossScript::fishMenshRenderer);
    c.field("bodyCheckTransform", &FishBossScript::bodyCheckTransform);
    c.field("attackHolder", &FishBossScript::attackHolder);
    c.field("newYearDinnerResultDishObjList", &FishBossScript::newYearDinnerResultDishObjList);
}
} // namespace

KESTLE_COMPONENT(FishBossScript) { describeBoss(c); }
KESTLE_COMPONENT(VerrinBossScript) { c.base<FishBossScript>(); }
KESTLE_COMPONENT(MainGameBossScript) { c.base<FishBossScript>(); }

// The searches include inactive children, so parts hidden at creation are switched too. The lists
// must be filled before the setRagdollEnable call, which walks them.
void FishBossScript::onCreated() {
    auto& root = gameObject();
    for (auto* b : root.getComponentsInChildren<kestle::RigidBody>(true)) ragrollRigidBodyList.emplace_back(b);
    for (auto* c : root.getComponentsInChildren<kestle::CapsuleCollider>(true)) ragrollCapsuleColliderList.emplace_back(c);
    for (auto* c : root.getComponentsInChildren<kestle::BoxCollider>(true)) ragrollBoxColliderList.emplace_back(c);
    setRagdollEnable(false);
}

void FishBossScript::onBegin() {
    auto* r = fishMenshRenderer.get();
    if (!r) return;
    // The shared materials are changed, so whatever else uses them gets the same queue.
    for (auto& m : r->sharedMaterials)
        if (m) m->renderQueue = eat::kEatableRenderQueue;
}

void FishBossScript::onFrame() {
    if (!bRagdolling || bEated) return;
    auto* check = bodyCheckTransform.get();
    // Without a check transform the swallow is never reported. A height exactly at kSwallowedY
    // does not count yet.
    if (!check || check->transform().position().y >= kSwallowedY) return;
    // Set before the dispatch, so the message goes out once and not on each later frame below the
    // limit.
    bEated = true;
    QKEventDispatcher::DispatchEvent("MSG_FISH_BOSS_EATED_SUCCESS");
}

void FishBossScript::setRagdollEnable(bool on) {
    for (auto& h : ragrollRigidBodyList)
        if (auto* b = h.get()) {
            b->setIsKinematic(!on);
            b->setUseGravity(on);
        }
    const auto toggle = [on](kestle::Collider* c) {
        // Parts are solid only while ragdolling; otherwise they are disabled triggers.
        c->setIsTrigger(!on);
        c->setEnabled(on);
    };
    for (auto& h : ragrollCapsuleColliderList)
        if (auto* c = h.get()) toggle(c);
    for (auto& h : ragrollBoxColliderList)
        if (auto* c = h.get()) toggle(c);
    // The root's own components last: its box collider is the trigger thrown objects
    // touch while the boss is animated, whatever the lists did to it.
    auto& root = gameObject();
    if (auto* cc = root.getComponent<kestle::CharacterController>()) cc->setEnabled(!on);
    if (auto* box = root.getComponent<kestle::BoxCollider>()) {
        if (!on) box->setIsTrigger(true);
        box->setEnabled(!on);
    }
    if (auto* a = root.getComponent<kestle::Animator>()) a->setEnabled(!on);
    bRagdolling = on;
}

void FishBossScript::addRagrollForce(float x, float y, float z) {
    for (auto& h : ragrollRigidBodyList)
        if (auto* b = h.get()) b->addForce({x, y, z});
}

void FishBossScript::showNewYearDinnerResultDish(int progress) {
    // Capped at the list size, so a high progress cannot index past the end. With a result of 3
    // and two dishes already showing, only the third pops in.
    const int n = std::min<int>(boss::dishesFor(progress), int(newYearDinnerResultDishObjList.size()));
    for (int i = 0; i < n; ++i) {
        auto* dish = newYearDinnerResultDishObjList[size_t(i)].get();
        if (!dish || dish->activeInHierarchy()) continue;
        auto& t = dish->transform();
        // Read before the scale is zeroed, since it is the tween's target.
        const glm::vec3 scale = t.localScale();
        t.setLocalScale(glm::vec3(0.0f));
        dish->setActive(true);
        tween::scale(t, scale, 0.2f)->setEase(tween::Ease::OutBack);
    }
}

int FishBossScript::getShowedDishCount() const {
    int n = 0;
    // Counts by activeInHierarchy, so dishes under an inactive parent are left out.
    for (auto& h : newYearDinnerResultDishObjList)
        if (auto* d = h.get(); d && d->activeInHierarchy()) ++n;
    return n;
}

kestle::Animator* FishBossScript::animator() const {
    if (auto* a = gameObject().getComponent<kestle::Animator>()) return a;
    return gameObject().getComponentInChildren<kestle::Animator>(true);
}

glm::vec3 FishBossScript::attackPoint() const {
    // Falls back to the root's position when no holder is set.
    if (auto* h = attackHolder.get()) return h->transform().position();
    return gameObject().transform().position();
}
