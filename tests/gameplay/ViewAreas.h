// Ground-plane boxes of a stage view's parts, for the view content tests: the (x, z)
// bounds of a box collider in world space, and whether two of them overlap.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/BoxCollider.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace gameplay_test {

// A box over the ground plane (x, z), in world units.
struct Area {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void add(const glm::vec3& p) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    bool overlaps(const Area& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
    bool inside(float border) const { return lo.x > -border && lo.y > -border && hi.x < border && hi.y < border; }
    float width() const { return std::max(hi.x - lo.x, hi.y - lo.y); }
};

inline Area areaOf(const kestle::BoxCollider& box) {
    Area a;
    const auto& t = box.gameObject().transform();
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = box.center() + 0.5f * box.size() *
                                                    glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                              i & 4 ? 1.0f : -1.0f);
        a.add(t.transformPoint(corner));
    }
    return a;
}

} // namespace gameplay_test
