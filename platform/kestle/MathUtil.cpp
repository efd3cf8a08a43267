#include "platform/kestle/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace kestle::math {

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed) {
    if (dt <= 0) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    // A critically damped spring of angular frequency 2 / smoothTime, stepped with a
    // Padé approximation of exp(-omega dt) so large steps stay stable.
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 offset = current - target;
    float maxOffset = maxSpeed * smoothTime;
    float len = glm::length(offset);
    if (std::isfinite(maxOffset) && len > maxOffset && len > 0) offset *= maxOffset / len;
    glm::vec3 goal = current - offset;
    glm::vec3 temp = (velocity + omega * offset) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 out = goal + (offset + temp) * decay;
    // Never step past the target: stop on it instead.
    if (glm::dot(target - current, out - target) > 0) {
        out = target;
        velocity = glm::vec3(0.0f);
    }
    return out;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    glm::vec3 v(velocity, 0, 0);
    float out = smoothDamp(glm::vec3(current, 0, 0), glm::vec3(target, 0, 0), v, smoothTime, dt, maxSpeed).x;
    velocity = v.x;
    return out;
}

} // namespace kestle::math
