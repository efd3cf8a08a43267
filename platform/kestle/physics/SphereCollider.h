// A sphere collider: `radius` around `centre`; the largest axis of the object's scale
// scales the radius.
#pragma once
#include "platform/kestle/Collider.h"

#include <glm/glm.hpp>

namespace kestle {

class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace kestle
