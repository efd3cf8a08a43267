/*
 * Turns the contacts of a thrown object with the boss into one event; both contact callbacks meet
 * in report, which lets through the entering or the leaving contact by eat type.
 */
#include "modes/boss/AttackEatObjectScript.h"

#include "modes/boss/FishBossScript.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(AttackEatObjectScript) { c.field("iEatType", &AttackEatObjectScript::iEatType); }
KESTLE_COMPONENT(VerrinMoneyScript) {}

void AttackEatObjectScript::onContactBegin(kestle::Collider& other) { report(other, true); }
void AttackEatObjectScript::onContactEnd(kestle::Collider& other) { report(other, false); }

void AttackEatObjectScript::report(kestle::Collider& other, bool entering) {
    if (bHited || !other.gameObject().getComponent<FishBossScript>()) return;
    // Type 2 passes on entering, 3 or 90 on leaving.
    if (entering != (iEatType <= 2)) return;
    bHited = true;
    QKEventDispatcher::DispatchEvent("FISH_BOSS_ATTACKED", this);
}
