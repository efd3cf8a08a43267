/*
 * Ages a trail from the front of its queue and grows it at the back, so one that stopped emitting
 * still shrinks away.
 */
#include "platform/kestle/TrailRenderer.h"

#include "platform/kestle/Time.h"
#include "platform/kestle/Transform.h"

namespace kestle {

void TrailRenderer::onAfterFrame() {
    float now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    glm::vec3 p = transform().position();
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back({p, now});
}

} // namespace kestle
