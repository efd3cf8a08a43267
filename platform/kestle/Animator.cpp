/*
 * Moves each layer's state forward by the frame's time, raises the animation events passed on the
 * way, then takes at most one transition per layer. Setters, getters, play and update first go
 * through bind, which rebuilds the values and layer runs for a newly assigned controller, so
 * indices into them fit bound_. Two counters tell update what an event method changed under it:
 * resets_ for a rebuild, generation for a state change. Layers run in the controller's order and
 * share one set of parameter values.
 */
#include "platform/kestle/Animator.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/MathUtil.h"
#include "platform/kestle/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestle {

namespace {
constexpr unsigned bit(AnimatorParameterType t) { return 1u << static_cast<unsigned>(t); }
constexpr unsigned kFloat = bit(AnimatorParameterType::Float), kInt = bit(AnimatorParameterType::Int),
                   kBool = bit(AnimatorParameterType::Bool), kTrigger = bit(AnimatorParameterType::Trigger);
constexpr std::int64_t kMaxPass = std::numeric_limits<std::int64_t>::max();
} // namespace

void Animator::reset() const {
    bound_ = controller;
    ++resets_;
    values_.clear();
    layers_.clear();
    if (!bound_) return;
    for (auto& p : bound_->parameters) values_.push_back(p.defaultValue);
    for (auto& l : bound_->layers) {
        LayerRun r;
        r.state = l.defaultState;
        layers_.push_back(r);
    }
}

// Compares pointers, so assigning the same controller again keeps the run going, and another one
// takes effect at the next call that binds.
void Animator::bind() const {
    if (bound_ != controller) reset();
}

// Binding first makes the returned index valid for values_, which holds one double per parameter
// whatever its type.
int Animator::param(const std::string& name, unsigned types, const char* op) const {
    bind();
    int i = bound_ ? bound_->parameterIndex(name) : -1;
    if (i < 0) {
        Log::warning("Animator on \"" + this->name() + "\": " + op + "(\"" + name + "\"): no such parameter");
        return -1;
    }
    if (!(types & bit(bound_->parameters[i].type))) {
        Log::warning("Animator on \"" + this->name() + "\": " + op + "(\"" + name + "\"): the parameter has another type");
        return -1;
    }
    return i;
}

void Animator::setBool(const std::string& n, bool v) {
    if (int i = param(n, kBool, "setBool"); i >= 0) values_[i] = v ? 1 : 0;
}
bool Animator::getBool(const std::string& n) const {
    int i = param(n, kBool, "getBool");
    return i >= 0 && values_[i] != 0;
}
void Animator::setFloat(const std::string& n, float v) {
    if (int i = param(n, kFloat, "setFloat"); i >= 0) values_[i] = v;
}
float Animator::getFloat(const std::string& n) const {
    int i = param(n, kFloat, "getFloat");
    return i >= 0 ? static_cast<float>(values_[i]) : 0.0f;
}
void Animator::setInteger(const std::string& n, int v) {
    if (int i = param(n, kInt, "setInteger"); i >= 0) values_[i] = v;
}
int Animator::getInteger(const std::string& n) const {
    int i = param(n, kInt, "getInteger");
    return i >= 0 ? math::saturatingCast<int>(values_[i]) : 0;
}
void Animator::setTrigger(const std::string& n) {
    if (int i = param(n, kTrigger, "setTrigger"); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(const std::string& n) {
    if (int i = param(n, kTrigger, "resetTrigger"); i >= 0) values_[i] = 0;
}

bool Animator::hasState(int layer, const std::string& n) const {
    if (!controller || layer < 0 || layer >= layerCount()) return false;
    return controller->layers[layer].stateIndex(n) >= 0;
}

AnimatorStateInfo Animator::currentState(int layer) const {
    bind();
    AnimatorStateInfo info;
    if (!bound_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return info;
    const auto& run = layers_[layer];
    const auto& st = bound_->layers[layer].states[run.state];
    info.name = st.name;
    info.normalizedTime = static_cast<float>(run.time());
    info.length = st.duration;
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

// Splits the start time into whole passes and a phase: 2.25 gives pass 2 and phase 0.25. Negative
// and non-finite times become 0. Bumping the generation lets update notice the change even when
// the same state is entered again.
void Animator::enter(size_t layer, int state, float time) {
    auto& run = layers_[layer];
    run.state = state;
    const double t = std::isfinite(time) ? std::max(0.0, static_cast<double>(time)) : 0.0, whole = std::floor(t);
    run.pass = math::saturatingCast<std::int64_t>(whole);
    run.phase = run.pass == kMaxPass ? 0.0 : t - whole;
    run.fresh = true;
    ++run.generation;
}

void Animator::play(const std::string& state, int layer, std::optional<float> normalizedTime) {
    bind();
    int l = -1, s = -1;
    if (bound_) {
        for (int i = 0; i < layerCount(); ++i) {
            if (layer >= 0 && i != layer) continue;
            s = bound_->layers[i].stateIndex(state);
            if (s >= 0) {
                l = i;
                break;
            }
        }
    }
    if (l < 0) {
        Log::warning("Animator on \"" + name() + "\": play(\"" + state + "\"): no such state" +
                     (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
        return;
    }
    if (layers_[l].state == s && !normalizedTime) return;
    enter(static_cast<size_t>(l), s, normalizedTime ? std::max(0.0f, *normalizedTime) : 0.0f);
}

// Every condition must hold. The exit time is compared with passes and phase together, so one of
// 0.9 is still met at 1.2 and later, not just near the end of each pass.
bool Animator::holds(const AnimatorTransition& t, const LayerRun& run) const {
    if (t.hasExitTime && run.time() < t.exitTime) return false;
    for (auto& c : t.conditions) {
        double v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0; break;
        case AnimatorConditionMode::IfNot: ok = v == 0; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        // Compared as doubles: an int parameter is whole, the threshold rounds to whole.
        case AnimatorConditionMode::Equals: ok = v == std::round(static_cast<double>(c.threshold)); break;
        case AnimatorConditionMode::NotEqual: ok = v != std::round(static_cast<double>(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::advance(LayerRun& run, const AnimatorState& st, double by, bool fresh,
                       std::vector<const AnimationEvent*>& due) {
    const std::int64_t fromPass = run.pass;
    const double fromPhase = run.phase;
    // The passes completed, saturating: a huge speed runs the clip to its last pass.
    const double total = run.phase + by, whole = std::floor(total);
    // Tested before the cast below, which would be undefined for a value beyond the 64-bit range.
    // Once at the last pass, the run stays there with phase 0.
    if (whole >= static_cast<double>(kMaxPass - run.pass)) {
        run.pass = kMaxPass;
        run.phase = 0;
    } else {
        run.pass += static_cast<std::int64_t>(whole);
        run.phase = std::clamp(total - whole, 0.0, std::nextafter(1.0, 0.0));
    }
    if (st.events.empty()) return;
    // Events passed in (from, to], or [from, to] for a state just entered; a looping clip
    // raises its events once per pass, a clip that does not loop only in its first. An
    // event at the end of pass k is the start of pass k + 1: it is due once the time
    // reaches it.
    const std::int64_t last = st.loop ? run.pass : std::min<std::int64_t>(run.pass, 0);
    std::int64_t first = st.loop ? fromPass : 0;
    if (first < fromPass) return; // a clip that does not loop, already past its first pass
    // Keeps the latest passes and drops the events of older ones: going from pass 0 to 1000, the
    // count starts at 936.
    if (last - first > kMaxEventPasses) first = last - kMaxEventPasses;
    for (std::int64_t n = 0; n <= last - first; ++n) // counted from 0: `last` may be the largest pass
        for (auto& e : st.events) {
            const std::int64_t k = first + n;
            const bool afterStart = k > fromPass || e.time > fromPhase || (fresh && e.time >= fromPhase);
            const bool reached = k < run.pass || (k == run.pass && e.time <= run.phase);
            if (afterStart && reached) due.push_back(&e);
        }
}

void Animator::update(float dt) {
    bind();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps. A speed of 0 does not stop here: transitions are still tested.
    if (!bound_ || !(dt > 0)) return;
    // In double: no product of finite floats overflows it.
    const double scaled = static_cast<double>(dt) * std::max(0.0f, speed);
    // A rebuild clears layers_, which leaves the reference run below dangling, so a changed count
    // must end the update. A controller that was only assigned does not change the count until
    // something binds; until then this update carries on with ctl.
    const unsigned resetsAtStart = resets_;
    auto ctl = bound_; // held: an event may swap the controller
    for (size_t li = 0; li < ctl->layers.size(); ++li) {
        const AnimatorLayer& layer = ctl->layers[li];
        LayerRun& run = layers_[li];
        const AnimatorState& st = layer.states[run.state];
        bool fresh = run.fresh;
        run.fresh = false;
        std::vector<const AnimationEvent*> due;
        advance(run, st, scaled * st.speed / st.duration, fresh, due);
        unsigned gen = run.generation;
        for (const AnimationEvent* e : due) {
            if (!gameObject().sendMessage(e->method, e->text))
                Log::warning("animation event " + e->method + " of state \"" + st.name + "\" on \"" + name() +
                             "\": no behaviour has that method");
            // The method may have destroyed or disabled us, swapped the controller or played
            // another state: then what was due for the old state is void.
            if (isDestroyed() || !isActiveAndEnabled() || resets_ != resetsAtStart) return;
            if (layers_[li].generation != gen) break;
        }
        // An event method switched this layer's state, so its transitions wait for the next
        // update, after the new state has had its first advance.
        if (layers_[li].generation != gen) continue;

        for (auto& t : layer.transitions) {
            // An any-state transition into the current state needs canTransitionToSelf; otherwise
            // a condition that stays true would restart the state on each update.
            bool from_ok = t.from == AnimatorTransition::kAnyState ? (t.to != run.state || t.canTransitionToSelf)
                                                                   : t.from == run.state;
            if (!from_ok || !holds(t, run)) continue;
            // Only the transition taken uses up its triggers; one that fails another condition
            // leaves them set. The reset happens at once, so later layers in this same update
            // already see the trigger as off.
            for (auto& c : t.conditions)
                if (ctl->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
            enter(li, t.to, t.offset);
            break;
        }
    }
}

void Animator::onDisabled() {
    // Reset when switched off rather than on, so parameters that other behaviours set in
    // their onEnabled stand whatever the component order.
    if (!keepStateOnDisable) reset();
}

void Animator::onFrame() { update(Time::deltaTime()); }

} // namespace kestle
