// A box collider: `size` full extents around `centre`, in the object's space.
#pragma once
#include "platform/kestle/Collider.h"

#include <glm/glm.hpp>

namespace kestle {

class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);
    ColliderShape shape() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace kestle
