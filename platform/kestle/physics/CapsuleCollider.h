// A capsule collider: `height` end to end (at least twice the radius) along axis
// `direction` (0 = x, 1 = y, 2 = z) around `centre`. Setting the radius, height or
// centre to the value it already has costs nothing; a new value takes effect at the
// next step without taking the collider out of the world, so contacts go on.
#pragma once
#include "platform/kestle/Collider.h"

#include <glm/glm.hpp>

namespace kestle {

class CapsuleCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);
    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace kestle
