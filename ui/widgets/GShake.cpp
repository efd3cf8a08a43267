/*
 * Keeps the handle of the latest shake so that SetForce and onRemoved can kill it.
 */
#include "ui/widgets/GShake.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(GShake) {}

void GShake::SetForce(float time, float str, int count) {
    if (shake_) shake_->kill();
    // x, y and z get the same strength.
    shake_ = tween::shakePosition(transform(), time, glm::vec3(str), count, kRandomness, true);
}

void GShake::onRemoved() {
    if (shake_) shake_->kill();
    shake_.reset();
}
