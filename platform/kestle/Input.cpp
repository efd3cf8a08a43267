/*
 * Keeps input in three stages: raw, written by the set calls at any time; now, the state game code
 * reads; and before, the state of the previous frame. latch() shifts them along once per frame,
 * and the down and up queries compare now with before. Raw holds levels, not events, so a press
 * and release between two latches leaves no trace.
 */
#include "platform/kestle/Input.h"

#include <array>
#include <mutex>

namespace kestle {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 3;
struct Frame {
    std::array<bool, kKeys> keys{};
    std::array<bool, kButtons> buttons{};
};
struct InputState {
    std::mutex mu; // a window thread may feed input
    Frame raw, now, before;
    glm::vec2 rawPointer{0.0f}, pointer{0.0f};
    std::vector<Touch> rawTouches, touches;
};
InputState& st() {
    static InputState s;
    return s;
}
// Out-of-range keys fall back to slot 0, Key::None, which keeps the array access in bounds. anyKey
// starts at 1 so that slot never counts.
int idx(Key k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < kKeys ? i : 0;
}
bool okButton(int b) { return b >= 0 && b < kButtons; }
} // namespace

bool Input::getKey(Key k) { return st().now.keys[idx(k)]; }
bool Input::getKeyDown(Key k) { return st().now.keys[idx(k)] && !st().before.keys[idx(k)]; }
bool Input::getKeyUp(Key k) { return !st().now.keys[idx(k)] && st().before.keys[idx(k)]; }
bool Input::getMouseButton(int b) { return okButton(b) && st().now.buttons[b]; }
bool Input::getMouseButtonDown(int b) { return okButton(b) && st().now.buttons[b] && !st().before.buttons[b]; }
bool Input::getMouseButtonUp(int b) { return okButton(b) && !st().now.buttons[b] && st().before.buttons[b]; }
glm::vec2 Input::mousePosition() { return st().pointer; }
int Input::touchCount() { return static_cast<int>(st().touches.size()); }
Touch Input::getTouch(int i) {
    auto& t = st().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
bool Input::anyKey() {
    for (int i = 1; i < kKeys; ++i)
        if (st().now.keys[i]) return true;
    for (bool b : st().now.buttons)
        if (b) return true;
    return false;
}

void Input::setKey(Key k, bool down) {
    std::lock_guard lk(st().mu);
    st().raw.keys[idx(k)] = down;
}
void Input::setMouseButton(int b, bool down) {
    if (!okButton(b)) return;
    std::lock_guard lk(st().mu);
    st().raw.buttons[b] = down;
}
void Input::setMousePosition(glm::vec2 p) {
    std::lock_guard lk(st().mu);
    st().rawPointer = p;
}
void Input::setTouches(std::vector<Touch> touches) {
    std::lock_guard lk(st().mu);
    st().rawTouches = std::move(touches);
}

void Input::latch() {
    auto& s = st();
    std::lock_guard lk(s.mu);
    // before must take the old now first, or no change would ever show. A key pressed once reads
    // down after the first latch (false, true), merely held after the second (true, true).
    s.before = s.now;
    s.now = s.raw;
    s.pointer = s.rawPointer;
    // Copied, not moved: the same touches are delivered every frame until setTouches replaces
    // them.
    s.touches = s.rawTouches;
}

void Input::reset() {
    auto& s = st();
    std::lock_guard lk(s.mu);
    // Clearing before as well means keys held at this moment do not report a release.
    s.raw = s.now = s.before = Frame{};
    s.rawPointer = s.pointer = glm::vec2(0.0f);
    s.rawTouches.clear();
    s.touches.clear();
}

} // namespace kestle
