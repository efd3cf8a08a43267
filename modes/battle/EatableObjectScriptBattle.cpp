/*
 * Lets a computer hole swallow a battle object and later puts that object back. Its place and
 * parent are recorded at creation; a contact with a computer hole parents it to that hole, jumps
 * it out of sight and sends a message, while other contacts go to the base. That message puts the
 * object on the view's countdown list, and the view ends the countdown with resetEnable(). bEated
 * marks the time between swallowing and return.
 */
#include "modes/battle/EatableObjectScriptBattle.h"

#include "modes/battle/BattleRules.h"
#include "modes/battle/enemyHoleRealScript.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/RenderQueues.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(EatableObjectScriptBattle) {
    c.base<EatableObjectScript>();
    c.field("iBattleEatType", &EatableObjectScriptBattle::iBattleEatType);
    c.field("reviveCountDown", &EatableObjectScriptBattle::reviveCountDown);
}

void EatableObjectScriptBattle::onCreated() {
    EatableObjectScript::onCreated();
    // Kept in the parent's space: the stage controller places the view after it is built.
    _oriPos = transform().localPosition();
    _oriEulerAngle = transform().localEulerAngles();
    if (auto* p = gameObject().parent()) _oriParent = kestle::Handle<kestle::GameObject>(p);
}

void EatableObjectScriptBattle::onBegin() {
    // As the base, without the concert-mode walk.
    eat::setSharedRenderQueue(gameObject(), eat::kEatableRenderQueue);
    EatableActiveSet::ensureDriver();
}

void EatableObjectScriptBattle::onContactBegin(kestle::Collider& other) {
    auto* hole = other.gameObject().getComponentInParent<enemyHoleRealScript>();
    if (!hole) {
        EatableObjectScript::onContactBegin(other);
        return;
    }
    // Already swallowed, on its way into the player's hole, or met by a hole on its way to
    // where it was just placed.
    if (bEated || bHiting || bCheckStop || hole->justPlaced()) return;
    // A hole of level 0 takes types up to 1; type 3 needs level 2 or more.
    if (!battle::holeSwallowsObject(hole->enemyLv, iBattleEatType)) return;
    // Parented first with its world place kept, so the local jump below ends 5 under the hole
    // wherever it roams.
    gameObject().setParent(&hole->gameObject(), true);
    kestle::Handle<EatableObjectScriptBattle> self(this);
    tween::localJump(transform(), {0, battle::kSwallowDepth, 0}, battle::kSwallowJumpHeight, 1, battle::kSwallowSeconds)
        ->onComplete([self] {
            if (auto* s = self.get()) s->gameObject().setActive(false);
        });
    bEated = true;
    QKEventDispatcher::DispatchEvent("MSG_ENEMY_OBJECT_EATED_SUCCESSED", this);
}

void EatableObjectScriptBattle::resetEnable() {
    if (isDestroyed()) return;
    auto& t = transform();
    // The swallowing jump must not go on writing the position set below.
    tween::kill(t);
    // The parent goes first, because the saved position and angles are in its space.
    gameObject().setParent(_oriParent.get(), true);
    t.setLocalPosition(_oriPos);
    t.setLocalEulerAngles(_oriEulerAngle);
    if (auto* body = getComponent<kestle::RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setIsKinematic(true);
    }
    gameObject().setActive(true);
    bEated = false;
    reviveCountDown = kReviveCountDown;
}
