/*
 * Chooses the reaction to a new contact by the collider's layer. The opening is tested first and
 * ends the handling even when no hole is returned, so the rings matter only for other colliders.
 */
#include "gameplay/walkers/EatableObjectScriptSmallMan.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(EatableObjectScriptSmallMan) { walkers::describeWalker(c); }

void EatableObjectScriptSmallMan::onContactBegin(kestle::Collider& other) {
    if (bEated) return;
    if (onLayer(other, kOpeningLayer)) {
        if (auto* hole = holeToFallInto(other)) fall(*hole);
        return;
    }
    if (hitWhileFalling()) return;
    if (onLayer(other, kAbsorbRingLayer)) {
        tween::move(transform(), other.transform().position(), 0.5f);
        return;
    }
    if (onLayer(other, kFleeRingLayer)) fleeFrom(other);
}
