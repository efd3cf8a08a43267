/*
 * Runs a walker as a chain of straight walks: startMove plays one tween sequence, whose callback
 * calls startMove again for the next random point. The wide ring breaks into that chain through
 * fleeFrom, and the hole's opening ends it through fall, after which the flags make startMove
 * refuse. onCreated must have stored the pose and parent before resetEnable can put them back.
 */
#include "gameplay/walkers/WalkerScript.h"

#include "gameplay/eat/BodyStates.h"
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/RenderQueues.h"
#include "gameplay/hole/playerHoleRealScript.h"

#include "framework/utils/Tools.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

using walkers::WalkArea;
using walkers::WalkerRow;

namespace {
glm::vec3 positionOf(const kestle::Handle<kestle::GameObject>& h, const glm::vec3& fallback) {
    auto* o = h.get();
    return o ? o->transform().position() : fallback;
}
} // namespace

void WalkerScript::onCreated() {
    auto& t = transform();
    originLocalScale = t.lossyScale();
    _oriPos = t.position();
    _oriParent = kestle::Handle<kestle::Transform>(t.parent());
    _oriEulerAngle = t.eulerAngles();
}

const WalkerRow& WalkerScript::row() {
    // `rowLevel_` starts at -1, so the first call for a real level reads the table, and a changed
    // `level` reads it again. The defaults of a missing row are kept too, so its warning is not
    // repeated on each walk.
    if (rowLevel_ != level) {
        row_ = walkers::walkerRow(level);
        rowLevel_ = level;
    }
    return row_;
}

void WalkerScript::onBegin() {
    const WalkerRow& r = row();
    iExp = r.exp;
    iScore = r.score;
    iEatType = r.exp;
    eat::setSharedRenderQueue(gameObject(), eat::kEatableRenderQueue);
    EatableActiveSet::ensureDriver();
}

WalkArea WalkerScript::area() {
    // Without its corners a walker's area is the spot it stands on.
    const glm::vec3 here = transform().position();
    if ((!areaLeftBottomHolder || !areaRightTopHolder) && !warnedArea_) {
        warnedArea_ = true;
        kestle::Log::warning("walker " + gameObject().name() + " has no walking area corners: it stays where it is");
    }
    return WalkArea::of(positionOf(areaLeftBottomHolder, here), positionOf(areaRightTopHolder, here));
}

void WalkerScript::startMove(glm::vec3 target) {
    // A man falling into the hole or taken by the saucer is not walked: the walk would
    // pull him back to the field and he would never count as swallowed.
    if (bHiting || bCheckStop || bEated) return;
    const float speed = row().speed;
    // The test is on the squared length, so a target within 0.00001 of the world origin counts as
    // the zero vector and is replaced by a random point.
    if (glm::dot(target, target) < 1e-10f) target = area().randomPoint();
    targetPos = target;
    if (auto* anim = gameObject().getComponentInChildren<kestle::Animator>(true)) anim->speed = walkers::walkAnimSpeed(level);
    auto& t = transform();
    const glm::vec3 to = target - t.position();
    // A zero vector has no direction to look along, so a walker already on its target keeps its
    // heading.
    if (glm::dot(to, to) > 1e-10f) tween::rotate(t, kestle::rotation::toEuler(kestle::rotation::look(to)), 0.2f);
    playMove();
    // The earlier walk ends before `moveSeq` is replaced; otherwise two sequences would move the
    // same transform.
    stopMove();
    // The callback runs later, when the walker may be gone, so it holds a handle and looks it up
    // again instead of keeping `this`.
    kestle::Handle<WalkerScript> self(this);
    moveSeq = tween::sequence();
    moveSeq->append(tween::move(t, target, walkers::walkDuration(glm::length(to), speed))->setEase(tween::Ease::Linear))
        ->appendCallback([self] {
            if (auto* s = self.get()) s->startMove(glm::vec3(0.0f));
        })
        ->appendInterval(0.5f);
    moveSeq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void WalkerScript::resetEnable() {
    auto& t = transform();
    // The tweens are killed first, so that a walk still running cannot move the walker off the
    // restored spot.
    tween::kill(t);
    t.setParent(_oriParent.get(), true);
    // The pose is written after the parent, so whatever the change of parent does to it is
    // overwritten.
    t.setPosition(_oriPos);
    t.setEulerAngles(_oriEulerAngle);
    if (auto* body = getComponent<kestle::RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setIsKinematic(true);
    }
    gameObject().setActive(true);
    bEated = false;
}

bool WalkerScript::onLayer(const kestle::Collider& c, const char* layer) {
    return c.gameObject().layer() == kestle::LayerMask::nameToLayer(layer);
}

playerHoleRealScript* WalkerScript::holeToFallInto(const kestle::Collider& other) const {
    if (!getComponent<kestle::RigidBody>()) return nullptr;
    auto* hole = other.gameObject().getComponentInParent<playerHoleRealScript>();
    return hole && !hole->bFullCapacity ? hole : nullptr;
}

bool WalkerScript::hitWhileFalling() {
    if (!bHiting) return false;
    stopMove();
    return true;
}

void WalkerScript::fleeFrom(const kestle::Collider& ring) {
    if (bEntered) return;
    // Set once per stay in the ring: further contacts do not choose a new target until leave()
    // clears the flag.
    bEntered = true;
    stopMove();
    const glm::vec3 p = transform().position();
    // The random factor scales the offset from the ring's centre: a walker 2 to its right with
    // factor 3 heads for a point 6 further right, cut off at the area's edge.
    startMove(walkers::fleeTarget(p, ring.transform().position(), Tools::random(1, 5), area()));
}

void WalkerScript::fall(playerHoleRealScript& hole) {
    if (auto* body = getComponent<kestle::RigidBody>()) eat::fallBody(*body);
    // From here startMove refuses and hitWhileFalling reports the contact as handled.
    bHiting = true;
    bCheckStop = false;
    currPlayerHoleRealScript = kestle::Handle<playerHoleRealScript>(&hole);
    if (bSmallMan) stopMove();
    wake();
}

void WalkerScript::leave(kestle::Collider& other) {
    if (onLayer(other, kFleeRingLayer)) bEntered = false;
    EatableObjectScript::onContactEnd(other);
}
