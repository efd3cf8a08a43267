// Placement of an engine object: local position, rotation and scale relative to the
// parent, and the world values derived from them. Every GameObject has exactly one
// Transform (its first component); the parent/child tree itself lives on GameObject and
// is mirrored here for convenience.
//
// The world values are kept until the local values of this transform or of one of its
// parents change (a dirty flag that a change passes down the tree), so reading them on a
// transform that does not move costs no walk up its parents. `worldVersion()` changes
// whenever they may have changed: a reader that kept the version it last saw can skip a
// transform that has not moved.
//
// Axes: +X right, +Y up, +Z forward. Euler angles are in degrees and apply Z, then X,
// then Y (roll, pitch, yaw), each read back in [0, 360).
#pragma once
#include "platform/kestle/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace kestle {

// Rotation helpers shared by Transform and game code.
namespace rotation {
glm::quat fromEuler(const glm::vec3& degrees);
glm::vec3 toEuler(const glm::quat& q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
glm::quat look(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat angleAxis(float degrees, const glm::vec3& axis);
} // namespace rotation

class Transform : public Component {
public:
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { changeLocal(localPosition_, p); }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { changeLocal(localRotation_, glm::normalize(q)); }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { changeLocal(localScale_, s); }
    glm::vec3 localEulerAngles() const { return rotation::toEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& e) { changeLocal(localRotation_, rotation::fromEuler(e)); }

    glm::vec3 position() const { return world().position; }
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const { return world().rotation; }
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return rotation::toEuler(rotation()); }
    void setEulerAngles(const glm::vec3& e) { setRotation(rotation::fromEuler(e)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const { return world().scale; }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q) { setPosition(p); setRotation(q); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    void setForward(const glm::vec3& f) { setRotation(rotation::look(f)); }

    void translate(const glm::vec3& d, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    // Turns forward towards `target` (world point).
    void lookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    glm::mat4 localToWorldMatrix() const { return world().matrix; }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    // The tree, as on GameObject.
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* getChild(int index) const;
    // Child by path of names separated by "/" ("Body/Head"); null when absent.
    Transform* find(std::string_view path) const;
    Transform* root() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform* other) const;

    // Changes whenever the world values may have changed (this transform's or a parent's
    // local values were set, or the object changed parent).
    uint32_t worldVersion() const { return version_; }
    // The world values are stale: this transform's and its children's. The object tree
    // calls it when the parent changes.
    void invalidateWorld();

private:
    struct WorldPose {
        glm::mat4 matrix{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    const WorldPose& world() const {
        if (dirty_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    template <class T> void changeLocal(T& field, const T& v) {
        if (field == v) return;
        field = v;
        if (!dirty_) invalidateWorld();
    }

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable WorldPose world_;
    mutable bool dirty_ = true; // when set, so is every child's
    uint32_t version_ = 1; // readers start from 0, "never read"
};

} // namespace kestle
