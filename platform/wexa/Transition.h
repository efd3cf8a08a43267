// A transition: keyframed changes of a component's children (or of the component
// itself) played over time, from the package's "transitions".
//
// Each item starts at `time`; with a duration it eases from `from` to `to`, without one
// it sets `to` at once. At a time t every item that has started applies its value, in
// item order. A transition plays on unscaled time through the tween engine.
#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace wexa {

class Component;
class Node;

enum class TransitionProp { XY, Size, Scale, Pivot, Alpha, Rotation, Visible };

struct TransitionItem {
    float time = 0;
    std::string target; // child name; empty = the component itself
    TransitionProp prop = TransitionProp::Alpha;
    float duration = 0;
    std::vector<float> from, to; // one or two values depending on prop
    tween::Ease ease = tween::kDefaultEase;
};

class Transition {
public:
    explicit Transition(std::string name = "") : name_(std::move(name)) {}
    ~Transition();

    const std::string& name() const { return name_; }
    Component* owner() const { return owner_; }
    void setOwner(Component* c) { owner_ = c; }
    void addItem(TransitionItem item);
    const std::vector<TransitionItem>& items() const { return items_; }
    float totalDuration() const;

    // Plays `times` passes (-1 endless) after `delay` seconds; onComplete runs at the end.
    void play(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
    // Stops; with setToComplete the end state is applied, with processCallback the
    // completion callback runs.
    void stop(bool setToComplete = true, bool processCallback = false);
    bool playing() const;

    // Shows the state at `t` seconds into one pass.
    void applyAt(float t);

private:
    void finish();
    std::string name_;
    Component* owner_ = nullptr;
    std::vector<TransitionItem> items_;
    tween::TweenPtr tween_;
    std::function<void()> onComplete_;
};

} // namespace wexa
