// Quadratic and cubic Bezier points and a sampled quadratic path (the curved fly-in
// paths of the UI effects).
#pragma once
#include <vector>

#include <glm/glm.hpp>

class BezierUtil {
public:
    static glm::vec3 Bezier2(const glm::vec3& startPos, const glm::vec3& controlPos, const glm::vec3& endPos, float t);
    static glm::vec3 Bezier3(const glm::vec3& startPos, const glm::vec3& controlPos1, const glm::vec3& controlPos2,
                             const glm::vec3& endPos, float t);
    // _pointCount points at t = i / _pointCount for i = 1.._pointCount: the start is not
    // part of the path, the last point is endPos; a count below 1 gives none.
    static std::vector<glm::vec3> GetBezier2Path(int _pointCount, const glm::vec3& startPos, const glm::vec3& controlPos,
                                                 const glm::vec3& endPos);
};
