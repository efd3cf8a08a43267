/*
 * Moves the object after its target each frame; the offset is added unrotated, and an empty target
 * handle leaves the position alone.
 */
#include "framework/scene/FollowTarget.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"

KESTLE_COMPONENT(FollowTarget) {
    c.field("offset", &FollowTarget::offset);
    c.field("target", &FollowTarget::target);
}

void FollowTarget::onFrame() {
    if (auto* t = target.get()) transform().setPosition(t->position() + offset);
}
