// The rules of the walking small men (modes 18 and 19) apart from the engine work that
// carries them out: their level's row of small_man_db with its numbers checked, the
// random and the flee targets inside the walking area, the walk's duration and the
// flying saucer's level test. EatableObjectScriptSmallMan and EatableObjectScriptUFO
// apply them.
#pragma once
#include <glm/glm.hpp>

namespace walkers {

// What a walker reads of its level's row of small_man_db. `speed` is always above 0.
struct WalkerRow {
    float speed = 1;
    int exp = 1;
    int score = 1;
};

// The row of `level` ("1" to "5"). A missing row logs and gives the defaults above; a
// speed of 0 or below logs and gives 1.
WalkerRow walkerRow(int level);

// The walking area: x in [trunc(lb.x), trunc(rt.x)], z in [trunc(lb.z), trunc(rt.z)],
// truncating towards zero. Corners the wrong way round are put in order.
struct WalkArea {
    int minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    static WalkArea of(const glm::vec3& leftBottom, const glm::vec3& rightTop);
    glm::vec3 clamp(const glm::vec3& p) const; // y kept
    // A random point: integer x and z from the area (inclusive), y 0.
    glm::vec3 randomPoint() const;
};

// Where a walker at `p` flees from a ring centred at `c`: p + (p - c) x k, clamped to
// the area in x and z (y not clamped).
glm::vec3 fleeTarget(const glm::vec3& p, const glm::vec3& c, int k, const WalkArea& area);

// Seconds of a straight walk of `distance` at `speed`: never 0 or below, whatever the
// speed (a speed of 0 or below counts as 1) and however short the way.
float walkDuration(float distance, float speed);

// Animator speed of a walking man: 1 below level 2, else the level.
float walkAnimSpeed(int level);

// The saucer's level: the hole's in-stage scale level, + 1 while the bigger-hole buff
// (item "702" at 0) runs; a walker needs it at least at its UFOLevel to be beamed up.
int saucerLevel();
bool saucerCanBeam(int ufoLevel);

} // namespace walkers
