/*
 * Gives the donut stage's objects their own rules for when the hole may swallow them. Contacts are
 * filtered first and go on to the shared rule only once an object's condition is met: a fragment
 * must be unlocked, a fruit set alight, a tree rid of its active branches. Two chains link the
 * objects. Burning branches release their fruit and then vanish, which frees the tree; a carrot
 * picked up by the hole follows it, draws the rabbits along and breaks into fragments as rabbits
 * touch it.
 */
#include "modes/donut/DonutObjects.h"

#include "gameplay/hole/playerHoleRealScript.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/utils/Tools3D.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/RigidBody.h"

#include <any>
#include <cmath>

KESTLE_COMPONENT(DonutBirdEatableObjectScript) {
    DonutEatableObjectScript::describe(c);
    c.field("paperObject", &DonutBirdEatableObjectScript::paperObject);
}
KESTLE_COMPONENT(DonutCarrotFragmentEatableObjectScript) { DonutEatableObjectScript::describe(c); }
KESTLE_COMPONENT(DonutCarrotRabbitInHillEatableObjectScript) {
    DonutEatableObjectScript::describe(c);
    c.field("carrotTriggerScript", &DonutCarrotRabbitInHillEatableObjectScript::carrotTriggerScript);
    c.field("effObject", &DonutCarrotRabbitInHillEatableObjectScript::effObject);
}
KESTLE_COMPONENT(DonutCarrotRabbitInPenEatableObjectScript) {
    DonutEatableObjectScript::describe(c);
    c.field("carrotTriggerScript", &DonutCarrotRabbitInPenEatableObjectScript::carrotTriggerScript);
    c.field("effObject", &DonutCarrotRabbitInPenEatableObjectScript::effObject);
}
KESTLE_COMPONENT(DonutTreeEatableObjectScript) {
    DonutEatableObjectScript::describe(c);
    c.field("childTreeScriptArr", &DonutTreeEatableObjectScript::childTreeScriptArr);
}
KESTLE_COMPONENT(DonutTreeFruitEatableObjectScript) { DonutEatableObjectScript::describe(c); }
KESTLE_COMPONENT(DonutCarrotTriggerObjectScript) {
    c.field("eatableNeedHoleScaleLevel", &DonutCarrotTriggerObjectScript::eatableNeedHoleScaleLevel);
    c.field("effObject", &DonutCarrotTriggerObjectScript::effObject);
}
KESTLE_COMPONENT(DonutTreeChildTriggerObjectScript) {
    c.field("fireObject", &DonutTreeChildTriggerObjectScript::fireObject);
    c.field("relateFruitScript", &DonutTreeChildTriggerObjectScript::relateFruitScript);
}

namespace {
// A change in this flag's count lets the bird drop a paper again.
constexpr int kPaperFlag = 3;
const glm::vec3 kPaperImpulse{10, 20, 0};

void setActive(const kestle::Handle<kestle::GameObject>& h, bool on) {
    if (auto* o = h.get()) o->setActive(on);
}

// A random force component of 300 to 500 with a random sign.
float signedDraw() {
    // Sign and size are drawn apart, so no result lies near zero and a fragment gets a clear push
    // along both horizontal axes.
    const float sign = Tools::random(100) < 50 ? 1.0f : -1.0f;
    return sign * static_cast<float>(Tools::random(300, 500));
}
} // namespace

// ---- bird ------------------------------------------------------------------------------

void DonutBirdEatableObjectScript::onBegin() {
    QKEventDispatcher::RegisterEvent("DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED", this, [this](const std::any& d) {
        if (auto* id = std::any_cast<int>(&d); id && *id == kPaperFlag) bPaperObjectShowing = false;
    });
    DonutEatableObjectScript::onBegin();
}

void DonutBirdEatableObjectScript::onContactBegin(kestle::Collider& other) {
    if (bEated || !fromEatCheck(other) || !getComponent<kestle::RigidBody>()) return;
    auto* hole = holeOf(other);
    if (!bFiring && hole && hole->bShowingFire) showFire();
    // Paper falls only while the camera step is below the bird's own. The showing flag keeps
    // repeated contacts from dropping more until the paper flag's count changes.
    if (!bPaperObjectShowing && mgrGame::donutCameraStep < cameraStep) dropPaper();
    commonRule(other);
}

void DonutBirdEatableObjectScript::dropPaper() {
    auto* model = paperObject.get();
    if (!model) return;
    bPaperObjectShowing = true;
    auto* paper = kestle::instantiate(*model, gameObject().parent());
    paper->setActive(true);
    paper->transform().setPosition(transform().position());
    // The copy hangs under the bird's parent, not the bird, so the bird's scale has to be
    // multiplied in: a bird at 2 and a model at 0.5 give a paper at 1.
    paper->transform().setLocalScale(transform().localScale() * paper->transform().localScale());
    if (auto* body = paper->getComponent<kestle::RigidBody>()) {
        body->setIsKinematic(false);
        body->addForce(kPaperImpulse, kestle::ForceMode::Impulse);
    }
}

// ---- carrot fragments -----------------------------------------------------------------

void DonutCarrotFragmentEatableObjectScript::onContactBegin(kestle::Collider& other) {
    if (bEated || !fromEatCheck(other) || !getComponent<kestle::RigidBody>() || !bUnlocked) return;
    commonRule(other);
}

// The carrot may call this twice for the same fragment; the flag makes the second call do nothing,
// so the force is applied once.
void DonutCarrotFragmentEatableObjectScript::onRabbitHited() {
    if (bUnlocked) return;
    bUnlocked = true;
    // Moving up one level takes a fragment that sits directly under the carrot out of it, so it no
    // longer travels with the carrot.
    if (auto* parent = gameObject().parent())
        if (auto* grand = parent->parent()) gameObject().setParent(grand, true);
    bIgnoreGroundStopCheck = true;
    if (auto* body = getComponent<kestle::RigidBody>()) {
        body->setIsKinematic(false);
        body->setUseGravity(true);
        const float x = signedDraw();
        const float y = static_cast<float>(Tools::random(500, 800));
        const float z = signedDraw();
        body->addForce({x, y, z}, kestle::ForceMode::Force);
    }
}

// ---- rabbits --------------------------------------------------------------------------

void DonutCarrotRabbitEatableObjectScript::onBegin() {
    DonutEatableObjectScript::onBegin();
    currAnimator = gameObject().getComponentInChildren<kestle::Animator>(true);
    currRigidBody = getComponent<kestle::RigidBody>();
    loopTimer = Timer::callLoop(kLoopSeconds, [this] { onLoop(); }, Timer::Owner(this));
}

void DonutCarrotRabbitEatableObjectScript::onRemoved() {
    // The loop's callback uses this directly, so it is stopped before the rest of the removal.
    loopTimer.stop();
    DonutEatableObjectScript::onRemoved();
}

void DonutCarrotRabbitEatableObjectScript::onContactBegin(kestle::Collider& other) {
    if (bEated || !fromEatCheck(other)) return;
    commonRule(other);
}

// Being hit is not enough: the handle to the hole must still be alive, since the rabbits walk
// towards that hole.
bool DonutCarrotRabbitEatableObjectScript::carrotCarried() const {
    auto* carrot = carrotTriggerScript.get();
    return carrot && carrot->bHoleHited && carrot->playerScript;
}

void DonutCarrotRabbitEatableObjectScript::onLoop() {
    if (bEated) {
        loopTimer.stop();
        return;
    }
    loopStep();
}

// Until the carrot is carried this rabbit does nothing at all, while the pen rabbit already turns
// and walks on the spot.
void DonutCarrotRabbitInHillEatableObjectScript::loopStep() {
    if (!carrotCarried()) return;
    const glm::vec3 d = carrotTriggerScript->transform().position() - transform().position();
    if (std::abs(d.y) < 3.0f || std::hypot(d.x, d.z) < 9.0f) move();
}

// Once the carrot is carried the pen rabbit follows at any distance. Gravity is switched on here
// because move() only ends the kinematic state.
void DonutCarrotRabbitInPenEatableObjectScript::loopStep() {
    if (!carrotCarried()) {
        playShow();
        return;
    }
    if (currRigidBody) currRigidBody->setUseGravity(true);
    move();
}

void DonutCarrotRabbitEatableObjectScript::playShow() {
    if (auto* eff = effObject.get()) {
        eff->setActive(true);
        kestle::ParticleSystem::restartAll(*eff);
    }
    if (auto* carrot = carrotTriggerScript.get()) {
        glm::vec3 to = carrot->transform().position();
        // Looking at a point at the rabbit's own height turns it without tilting it. When the
        // carrot is straight above or below, no direction is left, so the turn is skipped.
        to.y = transform().position().y;
        if (glm::length(to - transform().position()) > 1e-5f) transform().lookAt(to);
    }
    if (currAnimator && currAnimator->hasState(0, "walk")) currAnimator->play("walk", 0);
}

void DonutCarrotRabbitEatableObjectScript::move() {
    playShow();
    bMoving = true;
    kestle::Handle<DonutCarrotRabbitEatableObjectScript> self(this);
    Timer::callLater(kMoveSeconds, [self] {
        if (auto* r = self.get()) r->bMoving = false;
    }, Timer::Owner(this));
    if (currRigidBody) currRigidBody->setIsKinematic(false);
    auto* carrot = carrotTriggerScript.get();
    auto* hole = carrot ? carrot->playerScript.get() : nullptr;
    // The direction is fixed once per move, not per frame, and starts at zero so that a rabbit
    // without a hole to follow stays in place. It is divided by the full length before the height
    // is dropped, so a height difference slows the rabbit: an offset of (3,4,0) has length 5 and
    // gives (0.6,0,0).
    dirMove = glm::vec3(0.0f);
    if (!hole) return;
    const glm::vec3 d = hole->transform().position() - transform().position();
    const float len = glm::length(d);
    if (len > 0.00001f) dirMove = {d.x / len, 0.0f, d.z / len};
}

void DonutCarrotRabbitEatableObjectScript::onFrame() {
    if (!bMoving || bEated || !currRigidBody) return;
    // At most 0.05 units per frame, as the direction is no longer than 1; the example's 0.6 gives
    // 0.03.
    currRigidBody->movePosition(transform().position() + dirMove / 20.0f);
}

// ---- trees and fruit ------------------------------------------------------------------

void DonutTreeEatableObjectScript::onContactBegin(kestle::Collider& other) {
    if (bEated || !fromEatCheck(other) || !getComponent<kestle::RigidBody>()) return;
    auto* hole = holeOf(other);
    if (!bFiring && hole && hole->bShowingFire) showFire();
    // One branch still active is enough to keep the tree from being swallowed. The fire check
    // comes before this, so a burning hole can light a tree whose branches still stand.
    for (const auto& b : childTreeScriptArr)
        if (auto* branch = b.get(); branch && branch->gameObject().activeSelf()) return;
    commonRule(other);
}

void DonutTreeEatableObjectScript::firedTrigger() {
    for (const auto& b : childTreeScriptArr)
        if (auto* branch = b.get()) branch->showFire();
}

void DonutTreeFruitEatableObjectScript::onContactBegin(kestle::Collider& other) {
    if (bEated || !fromEatCheck(other) || !getComponent<kestle::RigidBody>() || !bFiring) return;
    commonRule(other);
}

// The flag is what the contact check waits for, so a fruit cannot be swallowed before its branch
// has burnt. Clearing the velocity lets it fall from rest.
void DonutTreeFruitEatableObjectScript::firedTrigger() {
    bFiring = true;
    if (auto* body = getComponent<kestle::RigidBody>()) {
        body->setIsKinematic(false);
        body->setUseGravity(true);
        body->setVelocity(glm::vec3(0.0f));
    }
}

// Two timers in a row: a random wait, then the burning time. Each branch draws its own wait, a 7
// giving 0.7 s, so a tree's branches do not flare up together. A repeated call stops the timer in
// progress and starts over from the wait.
void DonutTreeChildTriggerObjectScript::showFire() {
    timer_.stop();
    kestle::Handle<DonutTreeChildTriggerObjectScript> self(this);
    timer_ = Timer::callLater(static_cast<float>(Tools::random(5, 20)) / 10.0f, [self] {
        auto* b = self.get();
        if (!b) return;
        setActive(b->fireObject, true);
        b->timer_ = Timer::callLater(kBurnSeconds, [self] {
            if (auto* b2 = self.get()) b2->hideFire();
        }, Timer::Owner(b));
    }, Timer::Owner(this));
}

void DonutTreeChildTriggerObjectScript::hideFire() {
    bFired = true;
    if (auto* fruit = relateFruitScript.get()) fruit->firedTrigger();
    setActive(fireObject, false);
    // Switching the branch off is what removes it from the tree's count of standing branches.
    gameObject().setActive(false);
}

// ---- carrot ---------------------------------------------------------------------------

void DonutCarrotTriggerObjectScript::onCreated() {
    for (auto* f : Tools3D::findComponents<DonutCarrotFragmentEatableObjectScript>(&transform()))
        fragmentScriptList.emplace_back(f);
}

void DonutCarrotTriggerObjectScript::onContactBegin(kestle::Collider& other) {
    if (!bHoleHited) {
        const bool eatCheck = other.gameObject().layer() ==
                              kestle::LayerMask::nameToLayer(EatableObjectScript::kEatCheckLayer);
        // Until a large enough hole has touched the carrot, other contacts end here, so a rabbit
        // that touches it earlier does not count as a hit.
        if (!eatCheck || mgrGame::getHoleRealScaleLevel() < eatableNeedHoleScaleLevel) return;
        if (auto* hole = other.gameObject().getComponentInParent<playerHoleRealScript>()) {
            if (auto* capsule = getComponent<kestle::CapsuleCollider>()) capsule->setRadius(kCarriedRadius);
            playerScript = kestle::Handle<playerHoleRealScript>(hole);
            bHoleHited = true;
        }
    }
    auto& o = other.gameObject();
    if (o.getComponentInParent<DonutCarrotRabbitInPenEatableObjectScript>()) kindHit(bRabbitPenHited);
    else if (o.getComponentInParent<DonutCarrotRabbitInHillEatableObjectScript>()) kindHit(bRabbitHillHited);
}

// Each kind of rabbit counts once. With five fragments, the first kind releases the front one and
// the second kind the other four; the front one is called again then, which its own flag makes
// harmless.
void DonutCarrotTriggerObjectScript::kindHit(bool& flag) {
    if (flag) return;
    flag = true;
    if (!fragmentScriptList.empty())
        if (auto* f = fragmentScriptList.front().get()) f->onRabbitHited();
    // The effect starts with the first hit and is not restarted by the second while it is still
    // active.
    if (auto* eff = effObject.get(); eff && !eff->activeSelf()) {
        eff->setActive(true);
        kestle::ParticleSystem::playAll(*eff);
    }
    if (bothHit())
        for (const auto& h : fragmentScriptList)
            if (auto* f = h.get()) f->onRabbitHited();
}

void DonutCarrotTriggerObjectScript::onFrame() {
    // After both kinds have hit, the carrot stops following and stays where it was last placed.
    if (!bHoleHited || bothHit()) return;
    if (auto* hole = playerScript.get()) transform().setPosition(hole->transform().position());
}
