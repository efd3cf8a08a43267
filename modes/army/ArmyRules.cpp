/*
 * Holds the fight's plain calculations, which depend on their arguments alone and keep no state.
 * The count-up functions work as a pair: the step is chosen once from the full health, then
 * nextCountUp is applied repeatedly until it returns that health.
 */
#include "modes/army/ArmyRules.h"

namespace army {

int countUpStep(int maxHealth) {
    if (maxHealth >= 600) return 32;
    if (maxHealth >= 400) return 16;
    if (maxHealth >= 300) return 7;
    if (maxHealth >= 100) return 3;
    return 0;
}

int nextCountUp(int value, int step, int maxHealth) {
    // Summed as long long so that a value near the int limit cannot overflow. With step 3 and
    // health 100 the label runs 1, 5, 9 and so on to 97, then 100 instead of 101.
    const long long next = static_cast<long long>(value) + 1 + step;
    return next > maxHealth ? maxHealth : static_cast<int>(next);
}

glm::vec3 soldierLanding(float gap) { return {gap - 2.0f, 0.0f, 1.5f}; }

std::array<glm::vec3, 3> jumpPoints(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 mid = (from + to) * 0.5f;
    mid.y += 3.0f;
    return {from, mid, to};
}

std::vector<glm::vec3> jumpPath(const glm::vec3& from, const glm::vec3& to) {
    const auto p = jumpPoints(from, to);
    std::vector<glm::vec3> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // The neighbour index is held inside the array at both ends: the first segment uses points
        // 0, 0, 1, 2 and the second 0, 1, 2, 2.
        const glm::vec3 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1];
        const glm::vec3 p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
        for (int k = 0; k < kJumpPointsPerSegment; ++k) {
            const float t = float(k) / kJumpPointsPerSegment, t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    // `t` stops at 0.9 in the last segment, so the landing is added by hand: 2 x 10 + 1 = 21
    // points.
    out.push_back(p.back());
    return out;
}

Outcome decide(int playerCount, int enemyCount) {
    if (playerCount <= 0) return Outcome::Lost;
    if (enemyCount <= 0) return Outcome::Won;
    return Outcome::Undecided;
}

} // namespace army
