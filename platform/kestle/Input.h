// Input state for the frame: keys, mouse buttons, the pointer and touches.
//
// Sources (tests now, a window later) feed raw state at any time with the set* and
// press/release calls; the engine latches it at the start of each frame, so "pressed
// this frame" and "released this frame" hold for exactly the frame after the change.
//   Input::pressKey(Key::Q);  engine.step(dt);  Input::getKeyDown(Key::Q) == true
#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace kestle {

enum class Key {
    None, Escape, Return, Space, Backspace, Tab, LeftControl, RightControl, LeftShift, RightShift,
    LeftAlt, RightAlt, UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Read by game code (the latched state of this frame).
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    // Buttons: 0 primary, 1 secondary, 2 middle.
    static bool getMouseButton(int b);
    static bool getMouseButtonDown(int b);
    static bool getMouseButtonUp(int b);
    // Pointer position in screen pixels, origin bottom-left.
    static glm::vec2 mousePosition();
    static int touchCount();
    static Touch getTouch(int index);
    static bool anyKey();

    // Fed by sources.
    static void pressKey(Key k) { setKey(k, true); }
    static void releaseKey(Key k) { setKey(k, false); }
    static void setKey(Key k, bool down);
    static void setMouseButton(int b, bool down);
    static void setMousePosition(glm::vec2 p);
    // Touches of the next frame (replace the previous set).
    static void setTouches(std::vector<Touch> touches);

    // Called by the engine at the start of each frame.
    static void latch();
    // Everything up, no touches.
    static void reset();
};

} // namespace kestle
