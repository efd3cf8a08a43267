/*
 * Draws spawn places and levels at random and does the arithmetic of the clock and the saucer's
 * top-up. Places are offsets from the hole at height 0, and the level draw works on weights read
 * from the config tables. No state is kept here; the clock changes only the struct it is called
 * on.
 */
#include "modes/smallman/FieldRules.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/utils/Tools.h"

#include <algorithm>
#include <cmath>

namespace field {

namespace {
// Plus when a random number from 0 to 1 is above 0.5, else minus.
int randomSign() { return Tools::random() > 0.5f ? 1 : -1; }
} // namespace

glm::vec3 nearHole(const glm::vec3& hole) {
    const float x = hole.x + float(Tools::random(-4, 4));
    const float z = hole.z + float(randomSign() * Tools::random(3, 8));
    return {x, 0.0f, z};
}

glm::vec3 smallManFieldPos(const glm::vec3& hole, const walkers::WalkArea& area) {
    const float x = hole.x + float(Tools::random(-10, 10));
    const float z = hole.z + float(randomSign() * Tools::random(5, 15));
    return area.clamp({x, 0.0f, z});
}

glm::vec3 ufoFieldPos(const glm::vec3& hole, const walkers::WalkArea& area) {
    return area.clamp({hole.x + float(Tools::random(-20, 20)), 0.0f, hole.z + float(Tools::random(10, 20))});
}

glm::vec3 replacementPos(const glm::vec3& hole, const walkers::WalkArea& area) {
    return area.clamp({hole.x + float(Tools::random(-15, 15)), 0.0f, hole.z + float(Tools::random(15, 20))});
}

// i counts through all three rings: 8 men 45 degrees apart, 16 at 22.5, then 36 at 10, each ring a
// full turn. A man 60 would stand on man 24 (-600 and -240 degrees).
RingSlot ringSlot(int i) {
    if (i < 8) return {1.8f, -45.0f * float(i)};
    if (i < 24) return {2.8f, -22.5f * float(i)};
    return {4.0f, -10.0f * float(i)};
}

// Each row adds a weight, even one that can never come, so the drawn index fits rows: weights 50,
// -5, 50 are drawn as 50, 0, 50.
int drawLevel(const std::vector<WeightedLevel>& rows) {
    std::vector<int> weights;
    weights.reserve(rows.size());
    for (const auto& r : rows) weights.push_back(std::max(0, r.weight));
    const int i = Tools::circleRandom(weights);
    return i < 0 ? 1 : rows[size_t(i)].level;
}

std::vector<WeightedLevel> smallManWeights() {
    std::vector<WeightedLevel> out;
    for (const auto& [id, row] : db::small_man_db_map()) out.push_back({Tools::safeParseInt(id, 1), row->weight});
    return out;
}

std::vector<WeightedLevel> ufoWeights(int scaleLevel) {
    std::vector<WeightedLevel> out;
    for (const auto& [id, row] : db::ufo_small_man_db_map())
        out.push_back({Tools::safeParseInt(id, 1), scaleLevel < 10 ? row->weight : row->highLevelWeight});
    return out;
}

int smallManGameSeconds(int fallback) {
    return db::cop_db::mode18_game_time != 0 ? db::cop_db::mode18_game_time : fallback;
}

std::optional<std::string> SmallManClock::tick() {
    ++gone;
    if (length - gone > 0) return Tools::formatTime(length - gone);
    return std::nullopt;
}

// With 70 of 70 gone this leaves 40 gone, so 30 s remain; with 12 gone it leaves 0, a gain of only
// 12 s.
void SmallManClock::revive() { gone = std::max(0, gone - 30); }

int ufoTopUpTarget(int scaleLevel) {
    return static_cast<int>(std::floor((float(scaleLevel) * 0.05f + 1.0f) * 90.0f));
}

// The limit of 180 matters only above scale level 20, where the target passes it: at level 30 the
// target is 225, so 180 men get 45 more and 181 get none.
int ufoTopUpCount(int scaleLevel, int count) {
    if (count > 180) return 0;
    return std::max(0, ufoTopUpTarget(scaleLevel) - count);
}

} // namespace field
