// Small maths the game's movement code shares.
//
// smoothDamp: critically damped smoothing of a value towards a target, the camera
// follow's step. It approaches the target in about `smoothTime` seconds without
// overshooting; the caller keeps `velocity` between calls (start at zero). maxSpeed
// limits the rate of change (infinity for no limit). dt <= 0 returns the value unchanged.
//
// saturatingCast<int>(x): a floating value as an integer type, towards zero, held to the
// type's range (NaN gives 0). Converting a value outside the range with static_cast is
// undefined behaviour, so every float that becomes a count or an index from content
// goes through this.
#pragma once
#include <glm/glm.hpp>

#include <cmath>
#include <limits>
#include <type_traits>

namespace kestle::math {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed = kNoSpeedLimit);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kNoSpeedLimit);

template <class I, class F>
constexpr I saturatingCast(F v) {
    static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
    if (v != v) return 0; // NaN
    // The bounds as long double hold every 64-bit integer exactly.
    const long double x = v;
    if (x <= static_cast<long double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (x >= static_cast<long double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(x);
}

} // namespace kestle::math
