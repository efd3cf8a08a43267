/*
 * Registers the component and its one template field, the particle handle.
 */
#include "gameplay/walkers/UFOEatHolderScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(UFOEatHolderScript) { c.field("eatParticle", &UFOEatHolderScript::eatParticle); }
