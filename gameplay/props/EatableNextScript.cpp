/*
 * Lets the hole swallow an object in one of three ways, chosen at contact: flying into the
 * tornado, flying into the cleaner in mode 7, or falling under gravity. The first two count as
 * eaten at once. A falling object is watched frame by frame after contact ends, until it rests or
 * is judged swallowed. bEated blocks further contacts and bCheckStop switches the watching on, so
 * an eaten object sends no second success event.
 */
#include "gameplay/props/EatableNextScript.h"

#include "gameplay/ObjectHelpers.h"
#include "gameplay/eat/BodyStates.h"
#include "gameplay/eat/EatRules.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/props/CleanerEatHolderScript.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>

KESTLE_COMPONENT(EatableNextScript) {}

namespace {
using gameplay::randomAngles;
} // namespace

playerHoleRealScript* EatableNextScript::holeOf(kestle::Collider& other) {
    // Only colliders on the eat-check layer count, so contacts with other layers do not trigger
    // anything.
    if (other.gameObject().layer() != kestle::LayerMask::nameToLayer(EatableObjectScript::kEatCheckLayer)) return nullptr;
    return other.gameObject().getComponentInParent<playerHoleRealScript>();
}

void EatableNextScript::onContactBegin(kestle::Collider& other) {
    if (bEated) return;
    auto* hole = holeOf(other);
    auto* body = getComponent<kestle::RigidBody>();
    if (!hole || !body) return;
    if (bTornado) {
        bCheckStop = false;
        bEated = true;
        flyIntoTornado(*hole);
        QKEventDispatcher::DispatchEvent(MSG_NEXT_EATED_SUCCESSED, this);
    } else if (mgrGame::usingModeId != 7) {
        // Not eaten yet: the object only starts to fall, and onFrame decides after the contact
        // ends.
        eat::fallBody(*body);
        bCheckStop = false;
    } else {
        bCheckStop = false;
        bEated = true;
        flyIntoCleaner(*hole);
        QKEventDispatcher::DispatchEvent(MSG_NEXT_EATED_SUCCESSED, this);
    }
}

void EatableNextScript::onContactEnd(kestle::Collider& other) {
    // An object that flies away is eaten already, so onFrame ignores this flag for it.
    if (holeOf(other) && getComponent<kestle::RigidBody>()) bCheckStop = true;
}

void EatableNextScript::onFrame() {
    if (!bCheckStop || bTornado || bEated) return;
    auto* body = getComponent<kestle::RigidBody>();
    if (!body) {
        bCheckStop = false;
        return;
    }
    switch (eat::letterStopTest(transform().position(), body->velocity())) {
    case eat::StopResult::Rest:
        eat::restBody(*body);
        bCheckStop = false;
        break;
    case eat::StopResult::Swallowed:
        eat::putAwaySwallowed(*body);
        bCheckStop = false;
        bEated = true;
        QKEventDispatcher::DispatchEvent(MSG_NEXT_EATED_SUCCESSED, this);
        break;
    // bCheckStop stays set, so the test runs again next frame.
    case eat::StopResult::Again:
        break;
    }
}

void EatableNextScript::flyIntoTornado(playerHoleRealScript& hole) {
    auto* tornado = hole.tornadoObject.get();
    if (!tornado) return;
    gameObject().setParent(tornado, true);
    // Levels above 5 count as 5: level 7 with a random 0.4 gives 0.5 + 1.2 = 1.7.
    const float radius = float(std::min(mgrGame::getHoleRealScaleLevel(), 5)) * 0.1f + (Tools::random() * 0.5f + 1.0f);
    const glm::vec2 p = Tools::getCircleBorderPosPoint({0, 0}, radius, float(Tools::random(1, 360)));
    auto& t = transform();
    auto seq = tween::sequence();
    // The circle lies flat: its second coordinate becomes z, and the height is drawn separately.
    seq->append(tween::localMove(t, {p.x, Tools::random() * 2.3f + 0.5f, p.y}, 0.7f))
        ->join(tween::localRotate(t, randomAngles(), 0.7f, tween::RotateMode::Beyond360));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void EatableNextScript::flyIntoCleaner(playerHoleRealScript& hole) {
    auto* cleaner = hole.cleanerObject.get();
    if (!cleaner) return;
    gameObject().setParent(cleaner, true);
    glm::vec3 target{0.0f};
    // The target is local to the cleaner, the new parent; without a holder it stays the cleaner's
    // origin.
    if (auto* holder = hole.gameObject().getComponentInChildren<CleanerEatHolderScript>(true))
        target = cleaner->transform().inverseTransformPoint(holder->transform().position());
    auto& t = transform();
    kestle::Handle<EatableNextScript> self(this);
    kestle::Handle<kestle::GameObject> holeObj(&hole.gameObject());
    auto seq = tween::sequence();
    seq->append(tween::localMove(t, target, 0.3f))
        ->join(tween::localRotate(t, randomAngles(), 0.3f, tween::RotateMode::Beyond360))
        ->join(tween::scale(t, t.localScale() * 0.3f, 0.3f));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    seq->onComplete([self, holeObj] {
        auto* s = self.get();
        if (!s) return;
        // If the hole is gone the object stays under its present parent, hidden all the same.
        if (auto* h = holeObj.get()) s->gameObject().setParent(h, true);
        s->gameObject().setActive(false);
    });
}
