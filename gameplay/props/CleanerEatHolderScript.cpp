/*
 * Switches the swallowing particle on and off; with no particle set, or one already gone, both
 * calls do nothing.
 */
#include "gameplay/props/CleanerEatHolderScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(CleanerEatHolderScript) { c.field("eatParticle", &CleanerEatHolderScript::eatParticle); }

void CleanerEatHolderScript::showEatParticle() {
    if (auto* p = eatParticle.get()) p->setActive(true);
}

void CleanerEatHolderScript::hideEatParticle() {
    if (auto* p = eatParticle.get()) p->setActive(false);
}
