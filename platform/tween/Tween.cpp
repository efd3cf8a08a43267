/*
 * Moves a tween through its delay and loops and shows its value at each step. advance() takes a
 * frame's time, uses up the delay and hands the rest to goTo(), which captures start values on
 * first use, walks over the loop ends inside the step and calls the virtual apply() that writes
 * the value. elapsed_ and loopIndex_ together hold the play head; killed_ is final, while
 * completed_ can be undone by restart() or by going backwards. Path tweens and the builders that
 * register new tweens with the manager follow at the end.
 */
#include "platform/tween/Tween.h"

#include "platform/kestle/Log.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace tween {

namespace {
constexpr float kEndSlack = 1e-5f;
}

Tween::Tween() = default;

TweenPtr Tween::setEase(Ease e) { ease_ = e; return shared_from_this(); }
TweenPtr Tween::setDelay(float s) {
    delay_ = delayLeft_ = s > 0 ? s : 0;
    return shared_from_this();
}
TweenPtr Tween::setLoops(int count, LoopType type) {
    // Negative counts become -1, the endless mark that later tests see as loops_ < 0, and 0 plays
    // once like 1.
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::setId(std::string id) { id_ = std::move(id); return shared_from_this(); }
TweenPtr Tween::setTarget(const kestle::Handle<kestle::Object>& target) {
    target_ = target;
    targetKey_ = target.get();
    hasTarget_ = true;
    return shared_from_this();
}
TweenPtr Tween::setIgnoreTimeScale(bool u) { unscaled_ = u; return shared_from_this(); }
TweenPtr Tween::setAutoKill(bool a) { autoKill_ = a; return shared_from_this(); }
TweenPtr Tween::onStart(Callback cb) { onStart_ = std::move(cb); return shared_from_this(); }
TweenPtr Tween::onUpdate(Callback cb) { onUpdate_ = std::move(cb); return shared_from_this(); }
TweenPtr Tween::onStepComplete(Callback cb) { onStepComplete_ = std::move(cb); return shared_from_this(); }
TweenPtr Tween::onComplete(Callback cb) { onComplete_ = std::move(cb); return shared_from_this(); }
TweenPtr Tween::onKill(Callback cb) { onKill_ = std::move(cb); return shared_from_this(); }

bool Tween::targetIs(const kestle::Object* obj) const { return hasTarget_ && obj && targetKey_ == obj; }
bool Tween::targetGone() const { return hasTarget_ && !target_; }

void Tween::fire(const Callback& cb) {
    if (!cb) return;
    // Callbacks are where tweens hand work back to game code: a throw is logged here
    // so one broken callback does not stop every other tween of the frame.
    try {
        cb();
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("tween callback failed: ") + e.what());
    } catch (...) {
        kestle::Log::error("tween callback failed");
    }
}

void Tween::kill(bool complete) {
    if (killed_) return;
    // Completing comes first because complete() does nothing on a killed tween; a gone target is
    // skipped so nothing is written to it.
    if (complete && !completed_ && !targetGone()) this->complete();
    killed_ = true;
    playing_ = false;
    fire(onKill_);
}

void Tween::pause() { playing_ = false; }

void Tween::play() {
    if (killed_) return;
    playing_ = true;
    if (!registered_ && !inSequence_ && !completed_) registerTween(shared_from_this());
}

void Tween::restart(bool includeDelay) {
    if (killed_) return;
    if (started_) {
        goTo(0, false);
        rewind();
    }
    elapsed_ = 0;
    loopIndex_ = 0;
    completed_ = false;
    playing_ = true;
    delayLeft_ = includeDelay ? delay_ : 0;
    // The manager drops a tween once it completes, so one kept by setAutoKill(false) has to be
    // registered again.
    if (!registered_ && !inSequence_) registerTween(shared_from_this());
}

void Tween::complete() {
    if (killed_ || completed_) return;
    if (loops_ < 0) {
        // An endless tween completes its current loop and stops there.
        if (!started_) {
            started_ = true;
            onFirstStart();
        }
        // On an odd yoyo loop the end is the start value: for 2 s loops the local time is 2 - 2 =
        // 0.
        apply(loopLocal(loopIndex_, duration()), true, true);
        completed_ = true;
        fire(onComplete_);
        if (autoKill_ && !inSequence_) killed_ = true;
        return;
    }
    goTo(loops_ * duration(), true);
}

float Tween::loopLocal(int loop, float local) const {
    // Odd yoyo loops run backwards: with 2 s loops, 0.5 s into loop 1 shows local time 1.5.
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) return duration() - local;
    return local;
}

bool Tween::advance(float dt) {
    if (killed_) return false;
    if (targetGone()) {
        killed_ = true; // stops without another write to the gone target
        return false;
    }
    if (completed_) return false;
    if (!playing_) return true;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return true;
        // The part of the step beyond the delay is played at once: 0.01 s left and a 0.016 s step
        // give 0.006 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    goTo(elapsed_ + dt, true);
    return !killed_ && !completed_;
}

void Tween::goTo(float t, bool fireCallbacks) {
    if (killed_) return;
    if (targetGone()) {
        killed_ = true;
        return;
    }
    // In normal play this is reached after the delay, so start values reflect where the target is
    // by then. onStart_ may kill the tween, hence the second check.
    if (!started_) {
        started_ = true;
        onFirstStart();
        if (fireCallbacks) fire(onStart_);
        if (killed_) return;
    }
    const float d = duration();
    if (t < 0) t = 0;

    if (d <= 0) {
        // Nothing to play: show the end and complete, whatever the loop count.
        apply(0, true, fireCallbacks);
        elapsed_ = 0;
        loopIndex_ = std::max(loops_, 1);
        completed_ = true;
        if (fireCallbacks) {
            fire(onUpdate_);
            fire(onStepComplete_);
            fire(onComplete_);
        }
        if (autoKill_ && !inSequence_) killed_ = true;
        return;
    }

    if (t < elapsed_) {
        // Backwards (a sequence rewinding or playing a yoyo): no callbacks.
        int loop = static_cast<int>(std::floor(t / d));
        if (loops_ > 0) loop = std::min(loop, loops_ - 1);
        loopIndex_ = loop;
        apply(loopLocal(loop, t - loop * d), false, false);
        elapsed_ = t;
        // The play head is no longer at the end, so advance() may carry the tween on again.
        completed_ = false;
        return;
    }

    // A huge step over an endless short tween would loop for ever: skip whole loops.
    if (loops_ < 0 && (t - loopIndex_ * d) > 1000 * d) loopIndex_ = static_cast<int>(std::floor(t / d)) - 1;

    // Each round either stops inside the current loop or closes it and goes on. With three loops
    // of d = 0.5, elapsed_ at 0.4 and t = 1.2, it closes loops 0 and 1, then shows local time 0.2
    // in loop 2.
    while (true) {
        float loopEnd = (loopIndex_ + 1) * d;
        // Frame times summed in float fall a hair short of round ends; a step that gets
        // within kEndSlack of the end reaches it.
        if (t < loopEnd - kEndSlack) {
            int loop = loopIndex_;
            apply(loopLocal(loop, t - loop * d), !(loopType_ == LoopType::Yoyo && loop % 2), fireCallbacks);
            if (killed_) return;
            elapsed_ = t;
            if (fireCallbacks) fire(onUpdate_);
            return;
        }
        // The current loop ends inside this step.
        int loop = loopIndex_;
        apply(loopLocal(loop, d), !(loopType_ == LoopType::Yoyo && loop % 2), fireCallbacks);
        if (killed_) return;
        // Counted before the callback, so completedLoops() read there includes the loop just
        // ended.
        ++loopIndex_;
        if (fireCallbacks) fire(onStepComplete_);
        if (loops_ >= 0 && loopIndex_ >= loops_) {
            // Time beyond the last loop is dropped, and the state is set before the callbacks so
            // they see a completed tween.
            elapsed_ = loops_ * d;
            completed_ = true;
            if (fireCallbacks) {
                fire(onUpdate_);
                fire(onComplete_);
            }
            // A sequence's child is not killed here because goTo() ignores killed tweens, and its
            // sequence may need to move it again.
            if (autoKill_ && !inSequence_) killed_ = true;
            return;
        }
        if (loopType_ == LoopType::Restart) rewind();
        elapsed_ = loopEnd;
    }
}

// --- path -----------------------------------------------------------------------

PathTweener::PathTweener(Getter g, Setter s, std::vector<glm::vec3> points, float duration, PathType type)
    : get_(std::move(g)), set_(std::move(s)), points_(std::move(points)), duration_(duration < 0 ? 0 : duration),
      type_(type) {}

void PathTweener::onFirstStart() {
    std::vector<glm::vec3> pts;
    pts.push_back(get_ ? get_() : glm::vec3(0));
    pts.insert(pts.end(), points_.begin(), points_.end());
    samples_.clear();
    if (type_ == PathType::Linear || pts.size() < 3) {
        samples_ = pts;
    } else {
        // Catmull-Rom through every point, with the ends doubled; sampled finely so
        // the play head can move at constant speed along the curve.
        const int perSegment = 16;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec3 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1];
            glm::vec3 p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
            // k stops short of the segment's end, which is the next segment's first sample; the
            // last point is added after the loops. Four points give 3 * 16 + 1 = 49 samples.
            for (int k = 0; k < perSegment; ++k) {
                float t = static_cast<float>(k) / perSegment, t2 = t * t, t3 = t2 * t;
                samples_.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                           (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
            }
        }
        samples_.push_back(pts.back());
    }
    lengths_.assign(samples_.size(), 0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

// Finds the point by distance, not by sample index. With lengths 0, 3, 4 and f = 0.5, want is 2;
// the first length not below it is 3, so the result lies 2/3 of the way from sample 0 to sample 1.
glm::vec3 PathTweener::pointAt(float f) const {
    if (samples_.empty()) return glm::vec3(0);
    if (samples_.size() == 1 || lengths_.back() <= 0) return f >= 1 ? samples_.back() : samples_.front();
    // An easing curve that overshoots is held at the ends of the path.
    f = std::clamp(f, 0.0f, 1.0f);
    float want = f * lengths_.back();
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
    std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    if (i == 0) return samples_.front();
    if (i >= samples_.size()) return samples_.back();
    float seg = lengths_[i] - lengths_[i - 1];
    float k = seg > 0 ? (want - lengths_[i - 1]) / seg : 0;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * k;
}

void PathTweener::apply(float local, bool, bool) {
    float p = duration_ > 0 ? local / duration_ : 1.0f;
    if (set_) set_(pointAt(evaluate(ease_, p)));
}

std::shared_ptr<PathTweener> path(PathTweener::Getter g, PathTweener::Setter s, std::vector<glm::vec3> points,
                                  float duration, PathType type) {
    auto t = std::make_shared<PathTweener>(std::move(g), std::move(s), std::move(points), duration, type);
    registerTween(t);
    return t;
}

std::shared_ptr<Tweener<float>> value(float from, float end, float duration, std::function<void(float)> onValue) {
    auto t = std::make_shared<Tweener<float>>(nullptr, [cb = std::move(onValue)](const float& v) { if (cb) cb(v); },
                                              end, duration);
    // No getter is needed because setFrom() fixes the start before the first advance.
    t->setFrom(from);
    registerTween(t);
    return t;
}

// Lets the builder templates in Tween.h register tweens without including the manager's header.
void registerTween(const TweenPtr& t) { Manager::inst().add(t); }

} // namespace tween
