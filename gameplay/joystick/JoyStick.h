// The process-wide joystick state: static fields and operations, no instances.
//
// The on-screen joystick widget feeds it from touches (startDir on touch begin,
// moveDir on move, endDir on end); a desktop path (updateByTouch: keys and mouse) feeds
// the same state while no widget drives it. The stage controller turns worldDirection
// into hole movement; the hole faces by `angle`.
//
//   JoyStick::startDir({100, 100});
//   JoyStick::moveDir({100, 50});      // upwards: angle 0, worldDirection (0, 1, 0)
//   JoyStick::endDir();                // worldDirection zero, angle kept
//
// Widget plane: y grows downwards. worldDirection carries the forward component in its
// y; the stage controller uses it as the world z of a move.
#pragma once
#include "platform/kestle/Camera.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

class JoyStick {
public:
    static bool activeDir;    // a drag is in progress; movement allowed
    static bool moveDirOnce;  // at least one move since the drag began
    static bool activeEuler;  // a look-around drag is in progress (desktop path)
    static bool jump;         // the jump key is held (desktop path)
    // Optional camera for camera-relative directions; empty in this game.
    static kestle::Handle<kestle::Camera> worldCamera;
    static glm::vec2 uiDirection;    // unit drag direction in the widget's plane
    static glm::vec3 worldDirection; // direction handed to the world
    static float angle;              // degrees, -180 to 180; 0 upwards, 90 right
    static float offset;             // drag distance, at most maxOffset
    static float maxOffset;
    static glm::vec3 euler;          // look-around angles (desktop path)
    static glm::vec2 touchStart;
    static glm::vec3 touchStart2;
    static bool isUiMode;            // the on-screen widget drives the state

    static void startDir(glm::vec2 pos);
    static void moveDir(glm::vec2 pos);
    static void endDir();

    // Desktop path, one step per call; nothing while isUiMode.
    static void updateByTouch();
    // Answers whether a movement key acted this frame.
    static bool updateKeyDown();
    static void updateEuler();
    static void startEuler(glm::vec3 pos);
    static void moveEuler(glm::vec3 pos);
    static void endEuler();
    static void updateWheel() {}

    // Tests: every field back to its value at program start.
    static void reset();
};

// A small abstract base for moving things.
class MoveBase {
public:
    virtual ~MoveBase() = default;
    glm::vec2 direction{0.0f, 0.0f};
    virtual void advance(float /*dt*/) {}
};
