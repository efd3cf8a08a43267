/*
 * Makes a swallowable object roam in a loop that feeds itself: startMove walks to a random point,
 * pauses, and its sequence calls startMove again. Contact with the hole breaks the loop through
 * stopMove, and the end of contact restarts it. The area corners come from the parent view in
 * onBegin, which itself starts no walk. bMoving and the base's eaten and falling flags decide
 * whether a contact may stop or restart the roaming.
 */
#include "gameplay/dino/DinosaurEatableObjectScript.h"

#include "gameplay/dino/DinosaurLevelViewScript.h"
#include "gameplay/eat/EatRules.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/walkers/WalkerRules.h"

#include "framework/config/db.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(DinosaurEatableObjectScript) { c.base<EatableObjectScript>(); }

float DinosaurEatableObjectScript::startSpeed() {
    float s = 1;
    if (auto row = db::hole_speed_db("0")) s = float(row->speed);
    else kestle::Log::warning("hole_speed_db has no row 0: the dinosaur walks at 1");
    // A negative draw adds speed: from a row speed of 4, a draw of -3 gives 7 and a draw of 2
    // gives 2.
    if (!Tools::randomEnable(50)) s -= float(Tools::random(-3, 2));
    return eat::positiveOr(s, 1.0f, "dinosaur speed");
}

void DinosaurEatableObjectScript::onBegin() {
    EatableObjectScript::onBegin();
    speed = startSpeed();
    auto* view = gameObject().getComponentInParent<DinosaurLevelViewScript>();
    if (!view) {
        // Corner handles left unset here make randomTarget return the origin.
        kestle::Log::warning("dinosaur " + gameObject().name() + " is not under a DinosaurLevelViewScript: it has no areas");
        return;
    }
    areaLeftBottomHolder1 = view->areaLeftBottomHolder1;
    areaLeftBottomHolder2 = view->areaLeftBottomHolder2;
    areaLeftBottomHolder3 = view->areaLeftBottomHolder3;
    areaRightTopHolder1 = view->areaRightTopHolder1;
    areaRightTopHolder2 = view->areaRightTopHolder2;
    areaRightTopHolder3 = view->areaRightTopHolder3;
}

glm::vec3 DinosaurEatableObjectScript::randomTarget() const {
    const kestle::Handle<kestle::GameObject>* lb = nullptr;
    const kestle::Handle<kestle::GameObject>* rt = nullptr;
    switch (posIndex) {
    case 0: lb = &areaLeftBottomHolder1, rt = &areaRightTopHolder1; break;
    case 1: lb = &areaLeftBottomHolder2, rt = &areaRightTopHolder2; break;
    case 2: lb = &areaLeftBottomHolder3, rt = &areaRightTopHolder3; break;
    default: return glm::vec3(0.0f);
    }
    auto* a = lb->get();
    auto* b = rt->get();
    // A corner object may be gone by now, so the handles are resolved again for each walk.
    if (!a || !b) return glm::vec3(0.0f);
    return walkers::WalkArea::of(a->transform().position(), b->transform().position()).randomPoint();
}

void DinosaurEatableObjectScript::startMove() {
    // The sequence's callback comes back here, so an object eaten during a walk or pause ends its
    // loop at this point.
    if (bEated) {
        stopMove();
        return;
    }
    bMoving = true;
    const glm::vec3 target = randomTarget();
    targetPos = target;
    auto& t = transform();
    const glm::vec3 to = target - t.position();
    // A target closer than 0.00001 gives no usable direction, so the current heading is kept.
    if (glm::dot(to, to) > 1e-10f) tween::rotate(t, kestle::rotation::toEuler(kestle::rotation::look(to)), 1.0f);
    playState("move");
    // Ends a walk still under way, so that two sequences do not move the same transform.
    if (moveSeq) moveSeq->kill();
    kestle::Handle<DinosaurEatableObjectScript> self(this);
    moveSeq = tween::sequence();
    moveSeq->append(tween::move(t, target, walkers::walkDuration(glm::length(to), speed))->setEase(tween::Ease::Linear))
        ->appendInterval(0.5f)
        ->appendCallback([self] {
            if (auto* s = self.get()) s->startMove();
        });
    moveSeq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void DinosaurEatableObjectScript::stopMove() {
    if (moveSeq) {
        moveSeq->kill();
        // The turn begun in startMove is not part of moveSeq, so killing the sequence alone would
        // let it run on.
        tween::kill(transform());
        moveSeq.reset();
    }
    bMoving = false;
}

bool DinosaurEatableObjectScript::isHoleItself(const kestle::Collider& other) {
    return other.gameObject().getComponent<playerHoleRealScript>() != nullptr;
}

void DinosaurEatableObjectScript::onContactBegin(kestle::Collider& other) {
    EatableObjectScript::onContactBegin(other);
    if (!isHoleItself(other) || bEated || !bMoving) return;
    bMoving = false;
    stopMove();
    playState("idle");
}

void DinosaurEatableObjectScript::onContactEnd(kestle::Collider& other) {
    EatableObjectScript::onContactEnd(other);
    // If bMoving is still true, a walk is already running and needs no restart.
    if (!isHoleItself(other) || bEated || bMoving || falling()) return;
    startMove();
}

void DinosaurEatableObjectScript::playState(const char* state) {
    auto* anim = getComponent<kestle::Animator>();
    // Without an animator or the named state, the call changes nothing and the walk goes on
    // unaffected.
    if (anim && anim->hasState(0, state)) anim->play(state, 0);
}
