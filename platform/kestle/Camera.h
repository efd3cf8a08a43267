// Camera data for a back end to draw with, and the picking maths game code uses now.
// Perspective (fieldOfView) or orthographic (orthographicSize, half the view height in
// world units); the view looks along the object's forward (+Z), screen points are
// pixels with the origin at the bottom left, and the screen size comes from Screen.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Ray.h"

#include <cstdint>
#include <vector>

namespace kestle {

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;        // draw order among cameras
    uint32_t cullingMask = 0xFFFFFFFFu;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The first enabled camera on an active object tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras on active objects, in enable order.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    // The ray from the near plane through a screen point (pixels; z ignored); parallel
    // to forward for an orthographic camera.
    Ray screenPointToRay(const glm::vec3& screen) const;
    // Pixels (x, y) and the distance in front of the camera along its forward (z);
    // z is negative for points behind it.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The inverse: a screen point and a distance along forward to a world point.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;

    void onEnabled() override;
    void onDisabled() override;

private:
    // The camera-space point (x right, y up, z forward) under a screen point at depth z.
    glm::vec3 screenToCamera(const glm::vec3& screen) const;
};

} // namespace kestle
