/*
 * Evaluates Bezier curves with Bernstein weights that sum to 1, and samples the quadratic one at
 * even steps of t.
 */
#include "framework/utils/BezierUtil.h"

glm::vec3 BezierUtil::Bezier2(const glm::vec3& s, const glm::vec3& c, const glm::vec3& e, float t) {
    float u = 1 - t;
    return u * u * s + 2 * t * u * c + t * t * e;
}

glm::vec3 BezierUtil::Bezier3(const glm::vec3& s, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& e, float t) {
    float u = 1 - t;
    return u * u * u * s + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * e;
}

std::vector<glm::vec3> BezierUtil::GetBezier2Path(int n, const glm::vec3& s, const glm::vec3& c, const glm::vec3& e) {
    std::vector<glm::vec3> path;
    if (n < 1) return path;
    path.reserve(static_cast<size_t>(n));
    // At i = n the quotient is exactly 1, so u is 0 and the last point is e.
    for (int i = 1; i <= n; ++i) path.push_back(Bezier2(s, c, e, static_cast<float>(i) / static_cast<float>(n)));
    return path;
}
