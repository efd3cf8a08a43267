/*
 * Puts the donut mode's conditions in front of the base's contact handling, so that a touch starts
 * the fall only when mayBeSwallowed agrees. It can also hold back the base's stop test above
 * ground, and it keeps the burning state together with its optional fire object.
 */
#include "gameplay/eat/DonutEatableObjectScript.h"

#include "gameplay/hole/playerHoleRealScript.h"

#include "progress/mgrGame.h"

#include "platform/kestle/GameObject.h"

KESTLE_COMPONENT(DonutEatableObjectScript) { DonutEatableObjectScript::describe(c); }

bool DonutEatableObjectScript::mayBeSwallowed() const {
    if (mgrGame::donutCameraStep < cameraStep) return false;
    // A preset object that is gone or inactive does not block the prop.
    if (auto* preset = presetEatObject.get(); preset && preset->activeSelf()) return false;
    return mgrGame::getHoleRealScaleLevel() >= eatableNeedHoleScaleLevel;
}

void DonutEatableObjectScript::commonRule(kestle::Collider& other) {
    if (mayBeSwallowed()) EatableObjectScript::onContactBegin(other);
}

void DonutEatableObjectScript::onContactBegin(kestle::Collider& other) { commonRule(other); }

bool DonutEatableObjectScript::fromEatCheck(const kestle::Collider& other) {
    return other.gameObject().layer() == kestle::LayerMask::nameToLayer(kEatCheckLayer);
}

playerHoleRealScript* DonutEatableObjectScript::holeOf(const kestle::Collider& other) {
    return other.gameObject().getComponentInParent<playerHoleRealScript>();
}

void DonutEatableObjectScript::updateCheckStop() {
    // bCheckStop stays set on this early return, so the test is tried again next frame; an object
    // that halts above height 0 is therefore not put to rest.
    if (bIgnoreGroundStopCheck && transform().position().y > 0) return;
    EatableObjectScript::updateCheckStop();
}

void DonutEatableObjectScript::showFire() {
    // Set before firedTrigger, so an override already sees the object as burning.
    bFiring = true;
    if (auto* f = fireObject.get()) f->setActive(true);
    firedTrigger();
}

void DonutEatableObjectScript::hideFire() {
    bFiring = false;
    if (auto* f = fireObject.get()) f->setActive(false);
}
