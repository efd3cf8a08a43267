// Small maths the game's movement code shares.
//
// smoothDamp: critically damped smoothing of a value towards a target, the camera
// follow's step. It approaches the target in about `smoothTime` seconds without
// overshooting; the caller keeps `velocity` between calls (start at zero). maxSpeed
// limits the rate of change (infinity for no limit). dt <= 0 returns the value unchanged.
#pragma once
#include <glm/glm.hpp>

#include <limits>

namespace kestle::math {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed = kNoSpeedLimit);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kNoSpeedLimit);

} // namespace kestle::math
