/*
 * Takes a prop from its first touch by the hole to swallowed or resting. Tornado props and the
 * cleaner's mode go through takeOrShake, which marks the prop eaten and flies it into an
 * attachment after a delay; otherwise the body is set falling. During a fall bHiting marks the
 * time inside the trigger, when onEatFrame may pull, and bCheckStop the time after it, when
 * updateCheckStop decides the outcome. Either flag keeps the prop in EatableActiveSet, so flags
 * must be set before wake. Mode 30 adds a walk from one random target to the next.
 */
#include "gameplay/eat/EatableObjectScript.h"

#include "gameplay/ObjectHelpers.h"
#include "gameplay/eat/BodyStates.h"
#include "gameplay/eat/EatRules.h"
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/RenderQueues.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/props/CleanerEatHolderScript.h"
#include "gameplay/props/EatableBrokenObjectScript.h"
#include "gameplay/stage/ModeIds.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(EatableObjectScript) {
    c.field("iEatType", &EatableObjectScript::iEatType);
    c.field("colorType", &EatableObjectScript::colorType);
    c.field("tornadoLevel", &EatableObjectScript::tornadoLevel);
    c.field("bSmallMan", &EatableObjectScript::bSmallMan);
    c.field("UFOLevel", &EatableObjectScript::UFOLevel);
    c.field("bMainGameKey", &EatableObjectScript::bMainGameKey);
    c.field("bMainGamePrizeBox", &EatableObjectScript::bMainGamePrizeBox);
    c.field("bConcertEgg", &EatableObjectScript::bConcertEgg);
    c.field("concertMoveSpeed", &EatableObjectScript::concertMoveSpeed);
    c.field("bConcertCanMove", &EatableObjectScript::bConcertCanMove);
}

namespace {
constexpr const char* MSG_OBJECT_EATED_SUCCESSED = "MSG_OBJECT_EATED_SUCCESSED";
constexpr const char* MSG_CONCERT_MODE_MAN_START_MOVE = "MSG_CONCERT_MODE_MAN_START_MOVE";
constexpr int kConcertMode = 30;

using gameplay::randomAngles;

bool onEatCheckLayer(const kestle::Collider& other) {
    return other.gameObject().layer() == kestle::LayerMask::nameToLayer(EatableObjectScript::kEatCheckLayer);
}
} // namespace

// Despite the field's name this is the world scale, taken at creation; tornadoSwallow works out
// its target size from it.
void EatableObjectScript::onCreated() { originLocalScale = transform().lossyScale(); }

void EatableObjectScript::onBegin() {
    eat::setSharedRenderQueue(gameObject(), eat::kEatableRenderQueue);
    QKEventDispatcher::RegisterEvent(MSG_CONCERT_MODE_MAN_START_MOVE, this,
                                     [this](const std::any&) { onMsgConcertModeManStartMove(); });
    EatableActiveSet::ensureDriver();
}

void EatableObjectScript::wake() {
    // Tests the flags as they are now, so a call made before they are set does nothing.
    if (needsFrameWork()) EatableActiveSet::add(*this);
}

void EatableObjectScript::onContactBegin(kestle::Collider& other) {
    // A prop already taken or swallowed ignores further contacts, including those during the delay
    // before it flies in.
    if (bEated || !onEatCheckLayer(other)) return;
    auto* body = getComponent<kestle::RigidBody>();
    if (!body) return;
    auto* hole = other.gameObject().getComponentInParent<playerHoleRealScript>();
    if (!hole || hole->isCapacityFull()) return;
    const bool pass = eat::passesLevelTest(tornadoLevel, iEatType);
    if (bTornado) {
        takeOrShake(*hole, pass, true);
        return;
    }
    // The level test's result is not used in this branch: outside the tornado and the cleaner's
    // mode, a prop falls whatever the hole's level.
    if (mgrGame::usingModeId != gameplay::kCleanerMode) {
        eat::fallBody(*body);
        bHiting = true;
        // Touching the hole again cancels a pending stop test, so a prop that rolls back into the
        // trigger is treated as freshly hit.
        bCheckStop = false;
        currPlayerHoleRealScript = kestle::Handle<playerHoleRealScript>(hole);
        // The walk tween would otherwise go on setting the position while physics makes the body
        // fall.
        if (mgrGame::usingModeId == kConcertMode) stopMove();
        wake();
        return;
    }
    takeOrShake(*hole, pass, false);
}

void EatableObjectScript::takeOrShake(playerHoleRealScript& hole, bool pass, bool tornado) {
    if (!pass) {
        notEnough(hole);
        return;
    }
    // Marks the prop eaten before the delay starts, so that a second contact cannot take it twice.
    takeObject();
    kestle::Handle<playerHoleRealScript> h(&hole);
    kestle::Handle<EatableObjectScript> self(this);
    // Taken props go in one by one over up to a second.
    Timer::callLater(float(Tools::random(1500)) / 1500.0f, [self, h, tornado] {
        auto* s = self.get();
        if (!s || !h) return;
        if (tornado) s->tornadoSwallow(*h);
        else s->cleanerSwallow(*h);
    }, Timer::Owner(&gameObject()));
}

void EatableObjectScript::onContactEnd(kestle::Collider& other) {
    // bHiting is set only by the falling branch of onContactBegin, so taken or shaking props do
    // not start a stop test here.
    if (bEated || !onEatCheckLayer(other) || !getComponent<kestle::RigidBody>() || !bHiting) return;
    stopShake();
    bHiting = false;
    // currPlayerHoleRealScript is kept on purpose: the stop test still measures the distance to
    // that hole.
    bCheckStop = true;
    wake();
}

void EatableObjectScript::takeObject() {
    bEated = true;
    // Only a body that has gravity on is changed; one already without gravity keeps its kinematic
    // flag as it is.
    if (auto* body = getComponent<kestle::RigidBody>(); body && body->useGravity()) {
        body->setUseGravity(false);
        body->setIsKinematic(true);
    }
    if (auto* mc = getComponent<kestle::MeshCollider>()) mc->setEnabled(false);
    stopShake();
}

void EatableObjectScript::notEnough(playerHoleRealScript& hole) {
    hole.showTornadoNotEnoughtTip();
    // makeShake takes the current angles as its rest pose, so starting a second shake in the
    // middle of a swing would leave the prop turning around a tilted pose.
    if (seqTornadoGuide && seqTornadoGuide->isActive()) return;
    seqTornadoGuide = makeShake(transform());
}

tween::SequencePtr EatableObjectScript::makeShake(kestle::Transform& t) {
    const glm::vec3 e = t.localEulerAngles();
    auto seq = tween::sequence();
    // From a y angle of 90 the prop turns to 95, then 80, then back to 90, taking 0.03 + 0.06 +
    // 0.03 = 0.12 s a round; -1 repeats it until stopShake kills it.
    seq->append(tween::localRotate(t, {e.x, e.y + 5, e.z}, 0.03f)->setEase(tween::Ease::Linear))
        ->append(tween::localRotate(t, {e.x, e.y - 10, e.z}, 0.06f)->setEase(tween::Ease::Linear))
        ->append(tween::localRotate(t, e, 0.03f)->setEase(tween::Ease::Linear));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    seq->setLoops(-1);
    return seq;
}

void EatableObjectScript::stopShake() {
    if (seqTornadoGuide) seqTornadoGuide->kill();
    seqTornadoGuide.reset();
}

void EatableObjectScript::tornadoSwallow(playerHoleRealScript& hole) {
    if (auto* parent = gameObject().parent())
        if (auto* broken = parent->getComponent<EatableBrokenObjectScript>()) broken->enableChildrenGravity();
    auto* tornado = hole.tornadoObject.get();
    if (!tornado) {
        kestle::Log::warning("EatableObjectScript: the hole has no tornadoObject");
        return;
    }
    gameObject().setParent(tornado, true);
    const float a = Tools::random(), b = Tools::random();
    const int rot = Tools::random(1, 360);
    const float height = a * 2.3f + 0.5f;
    // Higher props circle wider, like a funnel. With a and b from 0 to 1, height runs from 0.5 to
    // 2.8 and the radius from about 0.59 to 1.5; a = b = 0.5 gives height 1.65 and radius about
    // 1.04.
    const float radius = height / 2.8f * 0.5f + (b * 0.5f + 0.5f);
    const glm::vec2 p = Tools::getCircleBorderPosPoint({0, 0}, radius, float(rot));
    auto& t = transform();
    // The type is a divisor below, so a value of 0 or less is replaced by 1.
    const float type = float(eat::positiveOr(iEatType, 1, "iEatType"));
    // The x scale is used for all three axes and the field is overwritten. A prop of scale 1 and
    // type 2 becomes 0.5, and under a hole of scale 2 it is tweened to 0.25.
    originLocalScale = glm::vec3(originLocalScale.x / type);
    const float holeScale = eat::positiveOr(hole.transform().localScale().x, 1.0f, "hole scale");
    auto seq = tween::sequence();
    seq->append(tween::localMove(t, {p.x, height, p.y}, 0.7f))
        ->join(tween::localRotate(t, randomAngles(360), 0.7f, tween::RotateMode::Beyond360))
        ->join(tween::scale(t, originLocalScale / holeScale, 0.7f));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    // Sent as the flight starts, so listeners hear of the prop before its 0.7 s tween has
    // finished.
    QKEventDispatcher::DispatchEvent(MSG_OBJECT_EATED_SUCCESSED, this);
}

void EatableObjectScript::cleanerSwallow(playerHoleRealScript& hole) {
    auto* cleaner = hole.cleanerObject.get();
    if (!cleaner) {
        if (auto* parent = gameObject().parent())
            if (auto* broken = parent->getComponent<EatableBrokenObjectScript>()) broken->enableChildrenGravity();
        kestle::Log::warning("EatableObjectScript: the hole has no cleanerObject");
        return;
    }
    // Without a holder the goal stays at the cleaner's own origin.
    glm::vec3 target{0.0f};
    // The holder's world position is converted to the cleaner's space because flyInto moves the
    // prop in local coordinates.
    if (auto* holder = hole.gameObject().getComponentInChildren<CleanerEatHolderScript>(true))
        target = cleaner->transform().inverseTransformPoint(holder->transform().position());
    // The two turns take 0.5 s together, the same as the move, while the shrink is set to 0.6 s.
    flyInto(*cleaner, target, hole, {0.25f, tween::RotateMode::Beyond360, 0.5f, 0.6f});
}

void EatableObjectScript::flyInto(kestle::GameObject& carrier, glm::vec3 goal, playerHoleRealScript& hole, const FlyIn& how) {
    if (auto* parent = gameObject().parent())
        if (auto* broken = parent->getComponent<EatableBrokenObjectScript>()) broken->enableChildrenGravity();
    gameObject().setParent(&carrier, true);
    auto& t = transform();
    auto spin = tween::sequence();
    spin->append(tween::localRotate(t, randomAngles(1800), how.spinSeconds, how.spinMode))
        ->append(tween::localRotate(t, randomAngles(1800), how.spinSeconds, how.spinMode));
    // The move eases in (a flash-in curve in the original feel; in-quad here).
    auto move = tween::sequence();
    // The shrink is joined to the move, so both start together; its goal is 0.3 of the local scale
    // the prop has after being parented to the carrier.
    move->append(tween::localMove(t, goal, how.moveSeconds)->setEase(tween::Ease::InQuad))
        ->join(tween::scale(t, t.localScale() * 0.3f, how.shrinkSeconds));
    spin->setTarget(kestle::Handle<kestle::Object>(&t));
    move->setTarget(kestle::Handle<kestle::Object>(&t));
    kestle::Handle<EatableObjectScript> self(this);
    kestle::Handle<kestle::GameObject> holeObj(&hole.gameObject());
    // Ends the flight before the tweens run out. With a move of 0.5 s, 0.45 s is 0.9 of the time,
    // and in-quad puts the prop at 0.81 of the way. Both sequences are killed before the change of
    // parent, so they no longer write local values meant for the carrier's space.
    Timer::callLater(0.45f, [self, holeObj, spin, move] {
        auto* s = self.get();
        if (!s) return;
        spin->kill();
        move->kill();
        if (auto* h = holeObj.get()) s->gameObject().setParent(h, true);
        s->gameObject().setActive(false);
    }, Timer::Owner(&gameObject()));
    QKEventDispatcher::DispatchEvent(MSG_OBJECT_EATED_SUCCESSED, this);
}

void EatableObjectScript::onEatFrame() {
    if (bTornado || bEated) return;
    auto* hole = currPlayerHoleRealScript.get();
    auto* body = getComponent<kestle::RigidBody>();
    // The pull works only above height 0 and on a body that is really falling; once the prop is
    // below the ground, gravity alone carries it down.
    if (bHiting && hole && !hole->isCapacityFull() && body && body->useGravity() && !body->isKinematic() &&
        transform().position().y > 0) {
        const float f = eat::pullForce(hole->isAttract, mgrGame::usingModeId, iEatType);
        // The direction has unit length, so f is the whole strength of the force at any distance.
        if (f > 0) body->addForce(f * eat::pullDirection(transform().position(), hole->transform().position()));
    }
    updateCheckStop();
}

void EatableObjectScript::updateCheckStop() {
    if (!bCheckStop) return;
    auto* hole = currPlayerHoleRealScript.get();
    if (!hole) return;
    auto* body = getComponent<kestle::RigidBody>();
    if (!body) {
        bCheckStop = false;
        return;
    }
    // The result decides whether bCheckStop is cleared; Again leaves it set, which keeps the prop
    // in the active set for the next frame.
    switch (eat::stopTest(transform().position(), body->velocity(), hole->transform().position())) {
    case eat::StopResult::Swallowed:
        eat::putAwaySwallowed(*body);
        bCheckStop = false;
        // Set before the event goes out, so listeners already find the prop marked as eaten and
        // hidden.
        bEated = true;
        QKEventDispatcher::DispatchEvent(MSG_OBJECT_EATED_SUCCESSED, this);
        // Swallowing the egg sets the crowd walking: the message reaches
        // onMsgConcertModeManStartMove, which in mode 30 starts the props that may move and are
        // not eggs themselves.
        if (bConcertEgg) QKEventDispatcher::DispatchEvent(MSG_CONCERT_MODE_MAN_START_MOVE);
        else if (mgrGame::usingModeId == kConcertMode) stopMove();
        break;
    case eat::StopResult::Rest:
        // Resting is not final, because bEated stays false and a new touch makes the body fall
        // again.
        eat::restBody(*body);
        bCheckStop = false;
        break;
    case eat::StopResult::Again:
        break;
    }
}

void EatableObjectScript::onRemoved() {
    // The shake loops without end and the walk renews itself, so both are killed when the prop
    // goes.
    stopShake();
    stopMove();
}

void EatableObjectScript::onMsgConcertModeManStartMove() {
    if (mgrGame::usingModeId == kConcertMode && !bConcertEgg && bConcertCanMove) startMove(glm::vec3(0.0f));
}

void EatableObjectScript::startMove(glm::vec3 target) {
    // A zero vector means a random target with height 0, so the exact origin cannot be asked for
    // as a destination.
    if (glm::dot(target, target) < 1e-10f)
        target = {float(Tools::random(-32, 33)), 0.0f, float(Tools::random(-10, 50))};
    targetPos = target;
    if (auto* anim = gameObject().getComponentInChildren<kestle::Animator>(true)) anim->speed = 1.5f;
    auto& t = transform();
    const glm::vec3 to = target - t.position();
    // A prop already at its target has no direction to face, so the turn is left out.
    if (glm::dot(to, to) > 1e-10f) {
        const glm::vec3 face = kestle::rotation::toEuler(kestle::rotation::look(to));
        tween::rotate(t, face, 0.2f);
    }
    playMove();
    // Ends an earlier walk, so that two sequences do not drive the same transform.
    stopMove();
    // A zero or negative speed from the template would give a zero or negative duration.
    const float speed = eat::positiveOr(concertMoveSpeed, 1.0f, "concertMoveSpeed");
    kestle::Handle<EatableObjectScript> self(this);
    moveSeq = tween::sequence();
    // The duration is distance over speed, which keeps the pace even: 30 units at speed 2 take 15
    // s.
    moveSeq->append(tween::move(t, target, glm::length(to) / speed)->setEase(tween::Ease::Linear))
        ->appendCallback([self] {
            // On arrival the zero vector picks a new random target, so the prop wanders until
            // stopMove kills the sequence.
            if (auto* s = self.get()) s->startMove(glm::vec3(0.0f));
        })
        ->appendInterval(0.5f);
    moveSeq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void EatableObjectScript::playState(const char* state) {
    auto* anim = gameObject().getComponentInChildren<kestle::Animator>(true);
    // A model without an animator or without this state is left as it is.
    if (anim && anim->hasState(0, state)) anim->play(state, 0);
}

void EatableObjectScript::playMove() { playState("move"); }
void EatableObjectScript::playIdle() { playState("idle"); }

void EatableObjectScript::stopMove() {
    // Clearing the pointer as well makes repeated calls harmless, including those with no walk
    // running.
    if (moveSeq) moveSeq->kill();
    moveSeq.reset();
}
