#include "platform/desktop/PointerTouch.h"

namespace desktop {

void PointerTouch::down(glm::vec2 pos) {
    pos_ = pos;
    held_ = true;
    if (state_ == State::Held && releaseQueued_) {
        // Released and pressed again between two frames: the end is reported first,
        // then a new touch begins, so a quick second tap is not lost.
        pendingBegin_ = true;
        return;
    }
    releaseQueued_ = false;
    if (state_ == State::None || state_ == State::Ended) state_ = State::Began;
}

void PointerTouch::move(glm::vec2 pos) { pos_ = pos; }

void PointerTouch::up(glm::vec2 pos) {
    pos_ = pos;
    releasePos_ = pos;
    held_ = false;
    // A touch that has not been reported as begun yet ends on the frame after.
    releaseQueued_ = true;
    pendingBegin_ = false;
}

std::vector<kestle::Touch> PointerTouch::frame() {
    kestle::Touch t;
    t.fingerId = 0;
    t.position = pos_;
    switch (state_) {
    case State::None:
        return {};
    case State::Began:
        t.phase = kestle::TouchPhase::Began;
        t.deltaPosition = {0, 0};
        state_ = State::Held;
        break;
    case State::Held:
        if (releaseQueued_) {
            t.phase = kestle::TouchPhase::Ended;
            t.position = releasePos_;
            state_ = pendingBegin_ ? State::Began : State::Ended;
            releaseQueued_ = pendingBegin_ = false;
        } else {
            t.phase = pos_ != lastReported_ ? kestle::TouchPhase::Moved : kestle::TouchPhase::Stationary;
        }
        t.deltaPosition = t.position - lastReported_;
        break;
    case State::Ended:
        state_ = State::None;
        return {};
    }
    lastReported_ = t.position;
    return {t};
}

} // namespace desktop
