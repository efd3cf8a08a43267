// The numbers of the two walker fields (modes 18 and 19) apart from the scene: where a
// man is spawned, which level he gets, the small-man clock and the saucer's top-up.
// The level views apply them; the tests read them as tables.
#pragma once
#include "gameplay/walkers/WalkerRules.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace field {

// x = hole x + a random integer in [-4, 4], z = hole z +/- a random integer in [3, 8]
// (y 0): where a man given the zero position stands.
glm::vec3 nearHole(const glm::vec3& hole);
// A field man of mode 18: x +/- 10, z +/- [5, 15] of the hole, clamped to the field.
glm::vec3 smallManFieldPos(const glm::vec3& hole, const walkers::WalkArea& area);
// A field man of mode 19: x +/- 20, z + [10, 20] of the hole (always ahead), clamped.
glm::vec3 ufoFieldPos(const glm::vec3& hole, const walkers::WalkArea& area);
// Where a swallowed man's replacement walks in: x +/- 15, z + [15, 20], clamped.
glm::vec3 replacementPos(const glm::vec3& hole, const walkers::WalkArea& area);

// The ring of 60 men around the hole: base radius and angle (degrees) of man i.
struct RingSlot {
    float radius = 0;
    float angle = 0;
};
RingSlot ringSlot(int i);
constexpr int kRingCount = 60;
constexpr int kFieldCount = 120;
constexpr int kCourtCount = 5;
constexpr int kUfoFieldCount = 90;

// A level drawn with probability proportional to the weights of the given rows (ids
// "1".."5"); rows with a weight of 0 or below never come; 1 when no weight is positive.
struct WeightedLevel {
    int level = 1;
    int weight = 0;
};
int drawLevel(const std::vector<WeightedLevel>& rows);
// The rows of small_man_db (mode 18) and of ufo_small_man_db at the given scale level
// (`weight` below 10, `highLevelWeight` from 10 on), in table order.
std::vector<WeightedLevel> smallManWeights();
std::vector<WeightedLevel> ufoWeights(int scaleLevel);

// The mode-18 game length: the remote mode18_game_time, unless it is 0.
int smallManGameSeconds(int fallback);

// The small-man clock: whole seconds counted towards a length.
struct SmallManClock {
    int gone = 0;
    int length = 70;
    // One second: the left time as "mm:ss" while some is left, none at the end.
    std::optional<std::string> tick();
    // 30 s more, never below the full length.
    void revive();
};

// The men the saucer's field is topped up to at scale level L: floor((L x 0.05 + 1) x 90)
// in single precision.
int ufoTopUpTarget(int scaleLevel);
// How many men a top-up spawns with `count` on the field: none above 180.
int ufoTopUpCount(int scaleLevel, int count);

} // namespace field
