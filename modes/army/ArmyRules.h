// The arithmetic of the army fight (mode 22), kept apart from its components: the health
// label's count-up, the soldiers' landing places, the jump-in's path and the battle's
// decision on the two counts.
#pragma once
#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace army {

// The physics layers of the two sides: a unit searches the other side's layer.
inline constexpr int kLayerSoldier = 16;
inline constexpr int kLayerEnemy = 17;

// The health label counts up from 1 by 1 + this step every 0.02 s; the step grows with
// the unit's health: 32 from 600, 16 from 400, 7 from 300, 3 from 100, else 0.
int countUpStep(int maxHealth);
inline constexpr float kCountUpSeconds = 0.02f;
// The next value shown after `value`; `maxHealth` once the next step would pass it
// (the count-up then stops).
int nextCountUp(int value, int step, int maxHealth);

// Where the n-th called soldier (0-based) lands: x -2, -0.5, 1, 2.5... at z 1.5.
glm::vec3 soldierLanding(float gap);
inline constexpr float kSoldierGap = 1.5f;
// The ad soldiers land on either side, a row behind.
inline constexpr glm::vec3 kAdLanding[2] = {{-2.0f, 0.0f, 2.5f}, {2.0f, 0.0f, 2.5f}};

// The jump-in's three points: the start, the midpoint raised by 3, the landing.
std::array<glm::vec3, 3> jumpPoints(const glm::vec3& from, const glm::vec3& to);
// The jump-in's curve: a Catmull-Rom path through those points (ends doubled), sampled
// kJumpPointsPerSegment times per segment, from the start to the landing inclusive.
std::vector<glm::vec3> jumpPath(const glm::vec3& from, const glm::vec3& to);
inline constexpr float kJumpSeconds = 0.5f;
inline constexpr int kJumpPointsPerSegment = 10;

// The battle's decision once it has begun: the soldiers are counted first, so a battle
// begun with none on the field is lost at once.
enum class Outcome { Undecided, Lost, Won };
Outcome decide(int playerCount, int enemyCount);

} // namespace army
