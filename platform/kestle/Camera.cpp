#include "platform/kestle/Camera.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"

#include <algorithm>
#include <cmath>

namespace kestle {
namespace {
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> v;
    return v;
}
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

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    float t = tanHalfFov(fieldOfView);
    glm::vec3 dirCam((2.0f * screen.x / w - 1.0f) * t * aspect(), (2.0f * screen.y / h - 1.0f) * t, 1.0f);
    auto& tr = transform();
    glm::quat r = tr.rotation();
    Ray ray;
    ray.origin = tr.position() + r * (dirCam * nearClipPlane);
    ray.direction = glm::normalize(r * dirCam);
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    auto& tr = transform();
    glm::vec3 p = glm::inverse(tr.rotation()) * (world - tr.position());
    float t = tanHalfFov(fieldOfView);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (std::fabs(p.z) < 1e-6f) return {w * 0.5f, h * 0.5f, p.z};
    float nx = p.x / (p.z * t * aspect());
    float ny = p.y / (p.z * t);
    return {(nx + 1.0f) * 0.5f * w, (ny + 1.0f) * 0.5f * h, p.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    float w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    float t = tanHalfFov(fieldOfView);
    glm::vec3 cam((2.0f * screen.x / w - 1.0f) * t * aspect() * screen.z, (2.0f * screen.y / h - 1.0f) * t * screen.z,
                  screen.z);
    return transform().position() + transform().rotation() * cam;
}

} // namespace kestle
