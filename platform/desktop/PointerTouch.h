// Mouse button 0 as the first touch: the window hands it button and motion events as
// they come, and once per frame, before the engine latches input, frame() gives the
// touch list of that frame (Began, Moved or Stationary while held, Ended once, then
// none). A press and release inside one frame still show as Began, then Ended on the
// next frame, so a quick click is never lost.
#pragma once
#include "platform/kestle/Input.h"

#include <glm/vec2.hpp>

#include <vector>

namespace desktop {

class PointerTouch {
public:
    // Positions are screen pixels with the origin at the bottom left (kestle::Input's).
    void down(glm::vec2 pos);
    void move(glm::vec2 pos);
    void up(glm::vec2 pos);

    // The touches of the coming frame; advances the phases.
    std::vector<kestle::Touch> frame();
    bool held() const { return held_; }

private:
    enum class State { None, Began, Held, Ended };
    State state_ = State::None;
    bool held_ = false;      // the button is down now
    bool releaseQueued_ = false;
    bool pendingBegin_ = false; // pressed again before the release was reported
    glm::vec2 pos_{0.0f};
    glm::vec2 releasePos_{0.0f};
    glm::vec2 lastReported_{0.0f};
};

} // namespace desktop
