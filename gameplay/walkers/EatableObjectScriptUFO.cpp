#include "gameplay/walkers/EatableObjectScriptUFO.h"

#include "gameplay/eat/BodyStates.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/props/EatableBrokenObjectScript.h"
#include "gameplay/walkers/UFOEatHolderScript.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(EatableObjectScriptUFO) { walkers::describeWalker(c); }

namespace {
constexpr const char* MSG_OBJECT_EATED_SUCCESSED = "MSG_OBJECT_EATED_SUCCESSED";

glm::vec3 randomAngles(int maxDegrees) {
    return {float(Tools::random(0, maxDegrees)), float(Tools::random(0, maxDegrees)), float(Tools::random(0, maxDegrees))};
}
} // namespace

void EatableObjectScriptUFO::onRemoved() {
    stopShake();
    EatableObjectScript::onRemoved();
}

void EatableObjectScriptUFO::onContactBegin(kestle::Collider& other) {
    if (bEated) return;
    if (onLayer(other, kOpeningLayer)) {
        auto* hole = holeToFallInto(other);
        if (!hole) return;
        if (walkers::saucerCanBeam(UFOLevel)) take(*hole);
        else shake();
        return;
    }
    if (hitWhileFalling()) return;
    if (onLayer(other, kFleeRingLayer)) fleeFrom(other);
}

void EatableObjectScriptUFO::onContactEnd(kestle::Collider& other) {
    if (onLayer(other, kFleeRingLayer)) stopShake();
    leave(other);
}

void EatableObjectScriptUFO::shake() {
    if (seqUFOGuide && seqUFOGuide->isActive()) return;
    seqUFOGuide = makeShake(transform());
}

void EatableObjectScriptUFO::stopShake() {
    if (seqUFOGuide) seqUFOGuide->kill();
    seqUFOGuide.reset();
}

void EatableObjectScriptUFO::take(playerHoleRealScript& hole) {
    stopMove();
    bEated = true; // from here the base's pull and fall test leave it alone
    auto* body = getComponent<kestle::RigidBody>();
    if (body && body->useGravity()) {
        body->setUseGravity(false);
        body->setIsKinematic(true);
    }
    if (auto* mc = getComponent<kestle::MeshCollider>()) mc->setEnabled(false);
    stopShake();
    kestle::Handle<EatableObjectScriptUFO> self(this);
    kestle::Handle<playerHoleRealScript> h(&hole);
    // Taken men go up one by one over up to a second.
    Timer::callLater(float(Tools::random(1500)) / 1500.0f, [self, h] {
        auto* s = self.get();
        if (s && h) s->beamUp(*h);
    }, Timer::Owner(&gameObject()));
    if (body) eat::fallBody(*body);
    bHiting = true;
    bCheckStop = false;
    currPlayerHoleRealScript = h;
}

kestle::GameObject* EatableObjectScriptUFO::saucerObject(playerHoleRealScript& hole) {
    if (auto* holder = hole.gameObject().getComponentInChildren<UFOEatHolderScript>(true))
        if (auto* model = holder->gameObject().parent()) return model;
    return &hole.gameObject();
}

void EatableObjectScriptUFO::beamUp(playerHoleRealScript& hole) {
    if (auto* parent = gameObject().parent())
        if (auto* broken = parent->getComponent<EatableBrokenObjectScript>()) broken->enableChildrenGravity();
    auto* saucer = saucerObject(hole);
    gameObject().setParent(saucer, true);
    glm::vec3 goal{0.0f};
    if (auto* holder = hole.gameObject().getComponentInChildren<UFOEatHolderScript>(true))
        goal = saucer->transform().inverseTransformPoint(holder->transform().position());
    auto& t = transform();
    auto tumble = tween::sequence();
    tumble->append(tween::localRotate(t, randomAngles(1800), 0.35f, tween::RotateMode::Fast))
        ->append(tween::localRotate(t, randomAngles(1800), 0.35f, tween::RotateMode::Fast));
    // The rise eases in (a flash-in curve in the original feel; in-quad here, as the cleaner's).
    auto rise = tween::sequence();
    rise->append(tween::localMove(t, goal, 0.7f)->setEase(tween::Ease::InQuad))
        ->join(tween::scale(t, t.localScale() * 0.3f, 0.8f));
    tumble->setTarget(kestle::Handle<kestle::Object>(&t));
    rise->setTarget(kestle::Handle<kestle::Object>(&t));
    kestle::Handle<EatableObjectScriptUFO> self(this);
    kestle::Handle<kestle::GameObject> holeObj(&hole.gameObject());
    Timer::callLater(0.45f, [self, holeObj, tumble, rise] {
        auto* s = self.get();
        if (!s) return;
        tumble->kill();
        rise->kill();
        if (auto* h = holeObj.get()) s->gameObject().setParent(h, true);
        s->gameObject().setActive(false);
    }, Timer::Owner(&gameObject()));
    // The payload is the swallowable base, as every sender of this message posts it.
    QKEventDispatcher::DispatchEvent(MSG_OBJECT_EATED_SUCCESSED, static_cast<EatableObjectScript*>(this));
}
