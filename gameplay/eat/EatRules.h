// The rules that decide what happens to a swallowable object, apart from the physics
// that carries them out: the level test of the tornado and the cleaner, the pull towards
// the hole, and the stop test that tells swallowed from resting. EatableObjectScript and
// EatableNextScript apply them; they read the progression state and nothing else.
#pragma once
#include <glm/glm.hpp>

#include <string_view>

namespace eat {

// Height below which a falling object counts as swallowed (strictly below).
constexpr float kSwallowHeight = -3.0f;
// Item whose amount 0 means the hole-scale ad buff is active.
constexpr const char* kHoleScaleBuffItem = "702";

// Scale level the tornado and the cleaner need: tornadoLevel, or iEatType x 3 - 3 when 0.
int tornadoNeedLevel(int tornadoLevel, int iEatType);
// The hole's level for that test: the in-stage scale level, + 1 while the buff is on.
int tornadoHaveLevel();
bool passesLevelTest(int tornadoLevel, int iEatType);

// Force pulling a hit object to the hole (0: no pull). With the magnet every object is
// pulled with 120, except in mode 22, where nothing is; without it only eat type 1, 15.
float pullForce(bool magnetOn, int mode, int iEatType);
// Unit vector from the object to the point 0.5 below the hole (zero when that close).
glm::vec3 pullDirection(const glm::vec3& object, const glm::vec3& hole);

enum class StopResult { Swallowed, Rest, Again };
// The stop test of an object that left the hole's trigger while falling: below -3 it is
// swallowed; with zero velocity, or at height 0 or above and farther than 5 from the
// hole, it rests; otherwise it is tested again next frame.
StopResult stopTest(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& hole);
// The letters' variant: zero velocity rests, below -3 is swallowed, else again.
StopResult letterStopTest(const glm::vec3& position, const glm::vec3& velocity);

// A value that divides or times something (a speed, a scale, an eat type) as it arrives
// from a template, a row or remote configuration: itself when above 0, else `fallback`
// with one warning naming `what`.
float positiveOr(float value, float fallback, std::string_view what);
int positiveOr(int value, int fallback, std::string_view what);

} // namespace eat
