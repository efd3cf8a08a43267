/*
 * Turns drags from touches, keys or the mouse into one shared direction, angle and capped
 * distance. A drag runs startDir, then moveDir as often as needed, then endDir; moves and ends
 * without a start are ignored. updateByTouch polls the keys before the mouse, and both feed the
 * same drag. Looking around runs beside it with its own flag and start point.
 */
#include "gameplay/joystick/JoyStick.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

bool JoyStick::activeDir = false;
bool JoyStick::moveDirOnce = false;
bool JoyStick::activeEuler = false;
bool JoyStick::jump = false;
kestle::Handle<kestle::Camera> JoyStick::worldCamera;
glm::vec2 JoyStick::uiDirection{0.0f};
glm::vec3 JoyStick::worldDirection{0.0f};
float JoyStick::angle = 0;
float JoyStick::offset = 0;
float JoyStick::maxOffset = 55;
glm::vec3 JoyStick::euler{0.0f};
glm::vec2 JoyStick::touchStart{0.0f};
glm::vec3 JoyStick::touchStart2{0.0f};
bool JoyStick::isUiMode = false;

namespace {

// Degrees between a and b, 0 when either is (nearly) zero.
float angleBetween(glm::vec2 a, glm::vec2 b) {
    double lengths = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    double c = std::clamp(double(glm::dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

} // namespace

void JoyStick::startDir(glm::vec2 pos) {
    // A second start during a drag is ignored, so the first origin stays.
    if (activeDir) return;
    activeDir = true;
    touchStart = pos;
}

void JoyStick::moveDir(glm::vec2 pos) {
    if (!activeDir) return;
    moveDirOnce = true;
    glm::vec2 d = pos - touchStart;
    offset = glm::length(d);
    d = offset > 0.00001f ? d / offset : glm::vec2(0.0f);
    // Capped only after the division above, so the direction stays a unit vector: a drag of (60,
    // 80) gives direction (0.6, 0.8) and offset 55, not 100.
    offset = std::min(offset, maxOffset);
    uiDirection = d;
    angle = angleBetween(d, {0.0f, -1.0f});
    // The angle between two vectors has no side, so a drag to the left is negated: (-1, 0) gives
    // -90.
    if (d.x < 0) angle = -angle;
    if (auto cam = worldCamera.lock()) {
        glm::vec3 fwd = cam->transform().forward();
        // Flattened so that the camera's tilt does not leak into the direction.
        fwd.y = 0;
        glm::vec3 turned = kestle::rotation::angleAxis(angle, {0, 1, 0}) * fwd;
        float len = glm::length(turned);
        worldDirection = len > 0.00001f ? turned / len : glm::vec3(0.0f);
    } else {
        worldDirection = {d.x, -d.y, 0.0f};
    }
}

// Only the world direction is zeroed; angle, uiDirection and offset keep their last values.
void JoyStick::endDir() {
    if (!activeDir) return;
    activeDir = false;
    moveDirOnce = false;
    worldDirection = glm::vec3(0.0f);
}

void JoyStick::updateByTouch() {
    if (isUiMode) return;
    updateKeyDown();
    updateEuler();
    using kestle::Input;
    const glm::vec2 m = Input::mousePosition();
    // Mouse y grows upwards, so it is flipped to match the widget plane.
    const glm::vec2 p{m.x, static_cast<float>(kestle::Screen::height()) - m.y};
    if (Input::getMouseButtonDown(0)) startDir(p);
    else if (Input::getMouseButton(0)) moveDir(p);
    else if (Input::getMouseButtonUp(0)) endDir();
}

bool JoyStick::updateKeyDown() {
    using kestle::Input;
    using kestle::Key;
    if (Input::getKeyDown(Key::Space)) jump = true;
    if (Input::getKeyUp(Key::Space)) jump = false;
    static constexpr Key keys[] = {Key::A, Key::D, Key::W, Key::S};
    static constexpr glm::vec2 moves[] = {{-100, 0}, {100, 0}, {0, -100}, {0, 100}};
    bool acted = false;
    for (Key k : keys)
        if (Input::getKeyDown(k)) {
            // Keys drag from (0, 0), so each entry of moves is the whole drag: A gives angle -90
            // and offset 55.
            startDir({0, 0});
            break;
        }
    // The first held key in the order A, D, W, S wins, so keys give no diagonals.
    for (int i = 0; i < 4; ++i)
        if (Input::getKey(keys[i])) {
            moveDir(moves[i]);
            acted = true;
            break;
        }
    // Releasing one key while another is held does not end the drag.
    if (!acted)
        for (Key k : keys)
            if (Input::getKeyUp(k)) {
                endDir();
                break;
            }
    return acted;
}

void JoyStick::updateEuler() {
    using kestle::Input;
    const glm::vec2 m = Input::mousePosition();
    const glm::vec3 p{m.x, static_cast<float>(kestle::Screen::height()) - m.y, 0.0f};
    if (Input::getMouseButtonDown(0)) startEuler(p);
    else if (Input::getMouseButton(0)) moveEuler(p);
    else if (Input::getMouseButtonUp(0)) endEuler();
}

void JoyStick::startEuler(glm::vec3 pos) {
    touchStart2 = pos;
    if (!activeEuler) activeEuler = true;
}

void JoyStick::moveEuler(glm::vec3 pos) {
    if (!activeEuler) return;
    const float w = std::max(1, kestle::Screen::width());
    const float h = std::max(1, kestle::Screen::height());
    // Dragging across half the width turns 180 degrees, across half the height tilts 45. The start
    // point then moves along, so each call adds only the latest step.
    euler.y += (pos.x - touchStart2.x) / w * 360.0f;
    euler.x = std::clamp(euler.x + (pos.y - touchStart2.y) / h * 90.0f, -88.0f, 88.0f);
    touchStart2 = pos;
    kestle::Log::info("d:" + std::to_string(euler.x) + "," + std::to_string(euler.y) + "," + std::to_string(euler.z));
}

void JoyStick::endEuler() { activeEuler = false; }

void JoyStick::reset() {
    activeDir = moveDirOnce = activeEuler = jump = false;
    worldCamera.reset();
    uiDirection = glm::vec2(0.0f);
    worldDirection = glm::vec3(0.0f);
    angle = offset = 0;
    maxOffset = 55;
    euler = glm::vec3(0.0f);
    touchStart = glm::vec2(0.0f);
    touchStart2 = glm::vec3(0.0f);
    isUiMode = false;
}
