/*
 * Works out the walkers' numbers apart from the scene: table values are checked as they are read,
 * and positions are fitted to a rectangle with whole-number bounds. WalkArea::of orders the
 * corners, and both the clamp and the random draw rely on that order. fleeTarget ends in the same
 * clamp, so a flight cannot lead out of the area in x or z.
 */
#include "gameplay/walkers/WalkerRules.h"

#include "gameplay/eat/EatRules.h"

#include "framework/config/db.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace walkers {

WalkerRow walkerRow(int level) {
    WalkerRow out;
    auto row = db::small_man_db(std::to_string(level));
    if (!row) {
        kestle::Log::warning("small_man_db has no row " + std::to_string(level) + ": the walker uses speed 1, exp 1, score 1");
        return out;
    }
    out.speed = eat::positiveOr(row->speed, 1.0f, "small_man_db speed of level " + std::to_string(level));
    out.exp = row->exp;
    out.score = row->score;
    return out;
}

WalkArea WalkArea::of(const glm::vec3& leftBottom, const glm::vec3& rightTop) {
    // static_cast truncates towards zero, as the area's rule asks.
    const int x0 = static_cast<int>(leftBottom.x), x1 = static_cast<int>(rightTop.x);
    const int z0 = static_cast<int>(leftBottom.z), z1 = static_cast<int>(rightTop.z);
    // std::clamp needs its low bound not above its high one. Corners at x 3.7 and -2.9 truncate to
    // 3 and -2 and are stored as -2 to 3.
    return {std::min(x0, x1), std::max(x0, x1), std::min(z0, z1), std::max(z0, z1)};
}

glm::vec3 WalkArea::clamp(const glm::vec3& p) const {
    return {std::clamp(p.x, float(minX), float(maxX)), p.y, std::clamp(p.z, float(minZ), float(maxZ))};
}

glm::vec3 WalkArea::randomPoint() const {
    return {float(Tools::random(minX, maxX)), 0.0f, float(Tools::random(minZ, maxZ))};
}

glm::vec3 fleeTarget(const glm::vec3& p, const glm::vec3& c, int k, const WalkArea& area) {
    return area.clamp(p + (p - c) * float(k));
}

float walkDuration(float distance, float speed) {
    constexpr float kShortest = 0.001f; // a walk of no way still takes a moment
    const float s = speed > 0 ? speed : 1.0f;
    // A NaN, infinite or negative distance counts as 0 and ends as kShortest.
    const float d = std::isfinite(distance) && distance > 0 ? distance : 0.0f;
    return std::max(d / s, kShortest);
}

float walkAnimSpeed(int level) { return level < 2 ? 1.0f : float(level); }

int saucerLevel() { return eat::tornadoHaveLevel(); }

bool saucerCanBeam(int ufoLevel) { return saucerLevel() >= ufoLevel; }

} // namespace walkers
