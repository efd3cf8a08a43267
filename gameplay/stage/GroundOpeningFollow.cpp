/*
 * Copies the hole's position and size into the collider beside this component on each physics
 * step, and does nothing while either is missing.
 */
#include "gameplay/stage/GroundOpeningFollow.h"

#include "platform/kestle/Collider.h"
#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(GroundOpeningFollow) {
    c.field("hole", &GroundOpeningFollow::hole);
    c.field("radius", &GroundOpeningFollow::radius);
}

void GroundOpeningFollow::onPhysicsStep() {
    auto* h = hole.get();
    auto* ground = getComponent<kestle::Collider>();
    if (!h || !ground) return;
    if (ground->openings.empty()) ground->openings.emplace_back();
    auto& o = ground->openings.front();
    o.centre = h->transform().position();
    // Only the x scale counts: radius 1.2 at scale 2 gives 2.4.
    o.radius = radius * h->transform().lossyScale().x;
}
