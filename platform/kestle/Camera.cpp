/*
 * Keeps a list of enabled cameras and converts between screen pixels, camera space and world
 * space. The enable hooks maintain the list, and main() and allCameras() filter it by current
 * state. Screen-to-world calls go through screenToCamera and then apply the object's rotation and
 * position; worldToScreenPoint runs the same steps backwards, so a change to one projection
 * formula has to be mirrored in the other.
 */
#include "platform/kestle/Camera.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"

#include <algorithm>
#include <cmath>

namespace kestle {
namespace {
// Holds plain pointers without owning them: onDisabled must run before a camera goes away. Push
// order gives the enable order callers see.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> v;
    return v;
}
// Dividing by 360 rather than 180 halves the angle while converting to radians: 60 degrees gives
// tan(30°), about 0.577.
float tanHalfFov(float fov) { return std::tan(fov * 3.14159265358979323846f / 360.0f); }
} // namespace

void Camera::onEnabled() { enabledCameras().push_back(this); }
void Camera::onDisabled() {
    auto& v = enabledCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main() {
    for (auto* c : enabledCameras())
        if (c->isActiveAndEnabled() && c->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto* c : enabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

float Camera::aspect() const {
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

// Screen pixels to the camera-space point at distance screen.z along forward.
glm::vec3 Camera::screenToCamera(const glm::vec3& screen) const {
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    // Maps pixels to -1..1 across the view: on a 1920-pixel width, x = 1440 gives 0.5.
    float nx = 2.0f * screen.x / w - 1.0f, ny = 2.0f * screen.y / h - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    float t = tanHalfFov(fieldOfView);
    return {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
}

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
    auto& tr = transform();
    glm::quat r = tr.rotation();
    glm::vec3 nearPoint = screenToCamera({screen.x, screen.y, nearClipPlane});
    Ray ray;
    ray.origin = tr.position() + r * nearPoint;
    // With perspective, rays fan out from the camera position, so the rotated near point is itself
    // the direction.
    ray.direction = orthographic ? glm::normalize(r * glm::vec3(0, 0, 1)) : glm::normalize(r * nearPoint);
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    auto& tr = transform();
    glm::vec3 p = glm::inverse(tr.rotation()) * (world - tr.position());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float nx, ny;
    if (orthographic) {
        float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
        nx = p.x / (size * aspect());
        ny = p.y / size;
    } else {
        // A point level with the camera has no perspective projection; the screen centre is
        // returned instead of dividing by nearly zero.
        if (std::fabs(p.z) < 1e-6f) return {w * 0.5f, h * 0.5f, p.z};
        float t = tanHalfFov(fieldOfView);
        nx = p.x / (p.z * t * aspect());
        ny = p.y / (p.z * t);
    }
    return {(nx + 1.0f) * 0.5f * w, (ny + 1.0f) * 0.5f * h, p.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return transform().position() + transform().rotation() * screenToCamera(screen);
}

} // namespace kestle
