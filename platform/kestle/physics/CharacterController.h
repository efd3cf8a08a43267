// A character controller: an upright capsule moved by code with `move`, which slides
// along the static solid colliders in its way (walls and floors that the layer matrix
// lets it touch), climbs steps up to `stepOffset` and does not apply gravity. It takes
// part in triggers like a kinematic body. A disabled controller does not move.
#pragma once
#include "platform/kestle/Collider.h"

#include <glm/glm.hpp>

namespace kestle {

enum CollisionFlags : int { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
public:
    // Moves by `motion` (world units); returns what it touched (CollisionFlags bits).
    int move(const glm::vec3& motion);
    bool isGrounded() const { return grounded_; }
    glm::vec3 velocity() const { return velocity_; }

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;
    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
};

} // namespace kestle
