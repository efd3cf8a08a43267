/*
 * Turns local placement into cached world placement and converts between quaternions, Euler angles
 * and directions. Setters write a local field through changeLocal, which marks the subtree stale;
 * the next world read runs refreshWorld, which asks the parent for its pose first. World setters
 * convert the value into the parent's space and then take the same local path. Tree queries go
 * through GameObject, which owns the hierarchy.
 */
#include "platform/kestle/Transform.h"

#include "platform/kestle/GameObject.h"

#include <algorithm>
#include <cmath>

namespace kestle {

namespace rotation {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
// fmod keeps the sign of its input, so -450 gives -90 and then becomes 270.
float wrap360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9999f) r = 0; // keep 360 - epsilon from showing up as 360
    return r;
}
} // namespace

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    // A zero axis has no direction, and dividing by its length would fill the quaternion with NaN.
    if (len == 0) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg, axis / len);
}

glm::quat fromEuler(const glm::vec3& e) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}

glm::vec3 toEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1]; // row 1, column 2 = -sin(x)
    float x, y, z;
    // Near ±1 the cosine of x is almost 0, and both arguments of each atan2 below would vanish
    // with it.
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]); // m02, m22
        z = std::atan2(m[0][1], m[1][1]); // m10, m11
    } else {
        // Looking straight up or down: roll folds into yaw.
        x = m12 < 0 ? 1.5707963f : -1.5707963f;
        // With z taken as 0, the first column holds cos(y) in m00 and -sin(y) in m20, which still
        // gives the yaw.
        y = std::atan2(-m[0][2], m[0][0]); // -m20, m00
        z = 0;
    }
    return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

glm::quat look(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up and forward are parallel: pick any perpendicular right.
        x = glm::cross(std::fabs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // The order of this cross product keeps the basis a pure rotation; swapped, it would be a
    // mirror image, which quat_cast cannot represent.
    glm::vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z); // columns
    return glm::normalize(glm::quat_cast(m));
}
} // namespace rotation

Transform* Transform::parent() const {
    auto* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::refreshWorld() const {
    // The same values as walking up the parents on each read: the parent's first, then
    // this transform's local ones on top. The local matrix is translate * rotate * scale,
    // written out (the rotation's columns scaled, the position as the last column).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                          glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (auto* p = parent()) {
        // A stale parent refreshes itself here, so one read can clean the whole chain of
        // ancestors.
        const WorldPose& pw = p->world();
        world_.matrix = pw.matrix * local;
        world_.position = glm::vec3(pw.matrix * glm::vec4(localPosition_, 1.0f));
        world_.rotation = glm::normalize(pw.rotation * localRotation_);
        world_.scale = pw.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    // Cleared only after the parent is clean, which keeps the rule that a dirty transform has no
    // clean children.
    dirty_ = false;
}

void Transform::invalidateWorld() {
    dirty_ = true;
    ++version_;
    // Without an object there are no children to reach.
    if (!gameObjectPtr()) return;
    for (auto& c : gameObject().children()) {
        Transform& t = c->transform();
        // A dirty child's own children are dirty already.
        if (!t.dirty_) t.invalidateWorld();
    }
}

void Transform::setPosition(const glm::vec3& world) {
    if (auto* p = parent())
        changeLocal(localPosition_, p->inverseTransformPoint(world));
    else
        changeLocal(localPosition_, world);
}

void Transform::setRotation(const glm::quat& world) {
    // World is parent * local, so local is inverse(parent) * world.
    if (auto* p = parent())
        changeLocal(localRotation_, glm::normalize(glm::inverse(p->rotation()) * world));
    else
        changeLocal(localRotation_, glm::normalize(world));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

// The matrix must be invertible, so no scale on the chain may be zero.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

// Local steps are rotated but not scaled: a step of 1 covers one world unit whatever the scale.
void Transform::translate(const glm::vec3& d, bool worldSpace) {
    if (worldSpace)
        setPosition(position() + d);
    else
        setPosition(position() + transformDirection(d));
}

void Transform::rotate(const glm::vec3& e, bool worldSpace) {
    glm::quat r = rotation::fromEuler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(r * rotation());
    else
        changeLocal(localRotation_, glm::normalize(localRotation_ * r));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 d = target - position();
    // A target at our own position gives no direction; look would answer with the identity and
    // lose the current rotation.
    if (glm::length(d) < 1e-6f) return;
    setRotation(rotation::look(d, up));
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    gameObject().setParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject().childCount(); }

Transform* Transform::getChild(int index) const {
    auto* c = gameObject().child(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const GameObject* o = &gameObject();
    // For "Body/Head" the first round looks up "Body" and leaves "Head"; an empty path returns
    // this transform.
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        o = o->findChild(part);
        if (!o) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return &o->transform();
}

Transform* Transform::root() const { return &gameObject().root()->transform(); }

int Transform::siblingIndex() const {
    auto* p = gameObject().parent();
    // A root reports 0, whatever its place among the scene's roots.
    if (!p) return 0;
    auto& c = p->children();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
}

// The walk starts at this transform, so it counts as a child of itself; a null `other` gives
// false.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

} // namespace kestle
