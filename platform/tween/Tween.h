// Tweens: a value driven from a start to an end over a duration with an easing curve,
// and the sequence that chains them (Sequence.h). The manager (Tweens.h) advances
// every running tween once per frame in the engine's Tweens slot.
//
//   auto t = tween::to<float>([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f);
//   t->setEase(tween::Ease::OutBack)->setDelay(0.1f)->onComplete([] { ... });
//
// A tween starts on the first advance after it was made, waits its delay, captures its
// start value from the getter (unless setFrom gave one) and plays its loops. A tween
// with a target (setTarget) stops, without touching the target or calling callbacks,
// as soon as the target is destroyed. Completed tweens are killed unless setAutoKill
// (false) keeps them for restart().
#pragma once
#include "platform/kestle/Object.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tween {

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;

    TweenPtr setEase(Ease e);
    TweenPtr setDelay(float seconds);
    // count -1 = endless; 1 = play once.
    TweenPtr setLoops(int count, LoopType type = LoopType::Restart);
    TweenPtr setId(std::string id);
    // The object this tween drives: kill by target finds it, and its destruction stops
    // the tween without another write.
    TweenPtr setTarget(const kestle::Handle<kestle::Object>& target);
    // Advance on unscaled time (true) or on game time scaled by Time::timeScale.
    TweenPtr setIgnoreTimeScale(bool unscaled);
    TweenPtr setAutoKill(bool autoKill);
    TweenPtr onStart(Callback cb);
    TweenPtr onUpdate(Callback cb);
    TweenPtr onStepComplete(Callback cb);
    TweenPtr onComplete(Callback cb);
    TweenPtr onKill(Callback cb);

    // Stops for good; with `complete` the tween first jumps to its end (and calls
    // onComplete).
    void kill(bool complete = false);
    void pause();
    void play();
    // Back to the start (values rewound) and playing again; also revives a completed
    // tween kept by setAutoKill(false).
    void restart(bool includeDelay = true);
    // Jumps to the end of the last loop (endless tweens: the end of the current loop).
    void complete();

    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && playing_ && !completed_; }
    bool isComplete() const { return completed_; }
    bool isKilled() const { return killed_; }
    const std::string& id() const { return id_; }
    bool hasTarget() const { return hasTarget_; }
    bool targetIs(const kestle::Object* obj) const;
    bool ignoresTimeScale() const { return unscaled_; }
    bool inSequence() const { return inSequence_; }

    // One loop, without delay.
    virtual float duration() const = 0;
    // Time played inside the loops (without delay).
    float elapsed() const { return elapsed_; }
    int completedLoops() const { return loopIndex_; }

    // Advances by dt seconds of this tween's clock. Called by the manager (or the owning
    // sequence); returns false once the tween is finished or killed.
    bool advance(float dt);

    // Puts the tween at `t` seconds inside its loops (delay excluded), firing what is
    // crossed. Used by sequences.
    void goTo(float t, bool fireCallbacks);

protected:
    Tween();
    // Capture start values and anything else needed the first time the tween plays.
    virtual void onFirstStart() {}
    // Show the state at `local` seconds into one loop, moving forwards or backwards.
    virtual void apply(float local, bool forward, bool fireCallbacks) = 0;
    // A restart loop begins again: put everything back to its start.
    virtual void rewind() {}
    bool targetGone() const;
    void fire(const Callback& cb);

    Ease ease_ = kDefaultEase;

private:
    friend class Sequence;
    friend class Manager;
    void finishLoops(bool fireCallbacks);
    float loopLocal(int loop, float local) const;

    std::string id_;
    kestle::Handle<kestle::Object> target_;
    const kestle::Object* targetKey_ = nullptr;
    bool hasTarget_ = false;
    float delay_ = 0, delayLeft_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true, started_ = false, completed_ = false, killed_ = false;
    bool inSequence_ = false, registered_ = false;
    float elapsed_ = 0;
    int loopIndex_ = 0;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// A tween of one value of type T (float, glm::vec2, vec3, vec4) through a getter and a
// setter.
template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter g, Setter s, T end, float duration)
        : get_(std::move(g)), set_(std::move(s)), end_(end), duration_(duration < 0 ? 0 : duration) {}

    // A fixed start value instead of the getter's value at start.
    std::shared_ptr<Tweener> setFrom(T from) { from_ = from; hasFrom_ = true; return self(); }
    // The end value is an offset from the start value.
    std::shared_ptr<Tweener> setRelative(bool on = true) { relative_ = on; return self(); }
    const T& startValue() const { return from_; }
    const T& endValue() const { return end_; }
    float duration() const override { return duration_; }

protected:
    void onFirstStart() override {
        if (!hasFrom_) from_ = get_ ? get_() : T{};
        hasFrom_ = true;
        if (relative_) { end_ = from_ + end_; relative_ = false; }
    }
    void apply(float local, bool, bool) override {
        float p = duration_ > 0 ? local / duration_ : 1.0f;
        float k = evaluate(ease_, p);
        if (set_) set_(from_ + (end_ - from_) * k);
    }

private:
    std::shared_ptr<Tweener> self() { return std::static_pointer_cast<Tweener>(shared_from_this()); }
    Getter get_;
    Setter set_;
    T from_{}, end_{};
    float duration_;
    bool hasFrom_ = false, relative_ = false;
};

enum class PathType { Linear, CatmullRom };

// A point moved along a path through points at constant speed. The path starts at the
// getter's value when the tween starts, then runs through `points`.
class PathTweener : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;
    PathTweener(Getter g, Setter s, std::vector<glm::vec3> points, float duration, PathType type);
    float duration() const override { return duration_; }
    // The sampled path (valid once the tween has started).
    const std::vector<glm::vec3>& samples() const { return samples_; }
    glm::vec3 pointAt(float fraction) const;

protected:
    void onFirstStart() override;
    void apply(float local, bool, bool) override;

private:
    Getter get_;
    Setter set_;
    std::vector<glm::vec3> points_, samples_;
    std::vector<float> lengths_; // cumulative length at each sample
    float duration_;
    PathType type_;
};

// Builders: the tween is registered with the manager and starts on the next advance.
template <class T>
std::shared_ptr<Tweener<T>> to(typename Tweener<T>::Getter g, typename Tweener<T>::Setter s, T end, float duration);
std::shared_ptr<PathTweener> path(PathTweener::Getter g, PathTweener::Setter s, std::vector<glm::vec3> points,
                                  float duration, PathType type = PathType::Linear);
// A plain value from `from` to `end`, handed to `onValue` every step.
std::shared_ptr<Tweener<float>> value(float from, float end, float duration, std::function<void(float)> onValue);

void registerTween(const TweenPtr& t);

template <class T>
std::shared_ptr<Tweener<T>> to(typename Tweener<T>::Getter g, typename Tweener<T>::Setter s, T end, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(g), std::move(s), end, duration);
    registerTween(t);
    return t;
}

} // namespace tween
