// A hinge joint: holds the body on its object to `connectedBody` (or to the world when
// none) at `anchor` (in the object's space), turning freely about `axis`. Destroying or
// disabling the joint frees the bodies at the next step; so does clearing
// `connectedBody`, after which the body hangs on the world.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/physics/RigidBody.h"

#include <glm/glm.hpp>

namespace kestle {

namespace physics::detail {
class World;
struct JointRec;
} // namespace physics::detail

class HingeJoint : public Behaviour {
public:
    ~HingeJoint() override;
    Handle<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1, 0, 0};

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class physics::detail::World;
    physics::detail::JointRec* rec_ = nullptr;
};

} // namespace kestle
