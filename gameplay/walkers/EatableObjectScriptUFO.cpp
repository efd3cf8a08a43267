/*
 * Handles a walker that a saucer lifts instead of letting it drop through the opening. Contact
 * with the opening leads either to a shake or to take, which freezes the walker's own behaviour
 * and schedules beamUp after a random delay. Once bEated is set, further contacts are ignored, so
 * a walker is not taken twice.
 */
#include "gameplay/walkers/EatableObjectScriptUFO.h"

#include "gameplay/eat/BodyStates.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/walkers/UFOEatHolderScript.h"

#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/physics/RigidBody.h"

KESTLE_COMPONENT(EatableObjectScriptUFO) { walkers::describeWalker(c); }

// The shake is ended before the base cleanup, so the tween does not outlive the walker it moves.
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
    stopShake(); // any collider leaving ends the too-heavy shake
    leave(other);
}

void EatableObjectScriptUFO::shake() {
    // A shake still running is kept, so repeated contacts do not stack tweens on one transform.
    if (seqUFOGuide && seqUFOGuide->isActive()) return;
    seqUFOGuide = makeShake(transform());
}

void EatableObjectScriptUFO::stopShake() {
    if (seqUFOGuide) seqUFOGuide->kill();
    seqUFOGuide.reset();
}

void EatableObjectScriptUFO::take(playerHoleRealScript& hole) {
    stopMove();
    takeObject(); // bEated: from here the base's pull and fall test leave it alone
    stopShake();
    // The walker or the hole may be gone when the delay ends, so the callback holds handles and
    // checks both before beaming.
    kestle::Handle<EatableObjectScriptUFO> self(this);
    kestle::Handle<playerHoleRealScript> h(&hole);
    // Taken men go up one by one over up to a second.
    Timer::callLater(float(Tools::random(1500)) / 1500.0f, [self, h] {
        auto* s = self.get();
        if (s && h) s->beamUp(*h);
    }, Timer::Owner(&gameObject()));
    if (auto* body = getComponent<kestle::RigidBody>()) eat::fallBody(*body);
    bHiting = true;
    bCheckStop = false;
    currPlayerHoleRealScript = h;
}

// Falls back to the hole's own object both when there is no beam point and when the beam point has
// no parent.
kestle::GameObject* EatableObjectScriptUFO::saucerObject(playerHoleRealScript& hole) {
    if (auto* holder = hole.gameObject().getComponentInChildren<UFOEatHolderScript>(true))
        if (auto* model = holder->gameObject().parent()) return model;
    return &hole.gameObject();
}

void EatableObjectScriptUFO::beamUp(playerHoleRealScript& hole) {
    auto* saucer = saucerObject(hole);
    glm::vec3 goal{0.0f};
    // The goal is the beam point in the saucer's local space, so it is expressed relative to the
    // object passed to flyInto. Without a beam point it stays at that object's origin.
    if (auto* holder = hole.gameObject().getComponentInChildren<UFOEatHolderScript>(true))
        goal = saucer->transform().inverseTransformPoint(holder->transform().position());
    flyInto(*saucer, goal, hole, {0.35f, tween::RotateMode::Fast, 0.7f, 0.8f});
}
