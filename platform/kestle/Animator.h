// Runs an AnimatorController on an object: parameters, the current state of each layer
// and its normalised time, transitions and animation events. Headless, clips are
// durations; nothing is posed.
//
// Each frame (onFrame, game time x speed) every layer advances its state's normalised
// time (0 at the start, 1 at the end of one pass; it keeps counting past 1, a looping
// clip's second pass runs from 1 to 2: kept as a whole count of passes and the time
// within the pass, so it never stops advancing however long a state plays), calls the
// events whose time it passed (at most kMaxEventPasses passes' worth per advance), then
// takes the first transition that holds (any-state transitions first, one per layer and
// frame). Transitions are instant. A trigger stays set until a transition uses it.
// Events call the named method (Behaviour::registerMethod) with the event's text on the
// behaviours of this object; an event nobody takes is logged as a warning.
//
// Switched off (disabled or its object deactivated), it goes back to the default states
// and parameters, unless keepStateOnDisable is set; so a pooled unit shown again starts
// fresh, with whatever its behaviours set in their onEnabled. A parameter or state name the controller does not
// have is logged and ignored.
#pragma once
#include "platform/kestle/AnimatorController.h"
#include "platform/kestle/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestle {

struct AnimatorStateInfo {
    std::string name;          // "" without a controller
    float normalizedTime = 0;
    float length = 0;          // seconds of one pass of the clip at speed 1
    float speed = 1;           // the state's own speed
    bool loop = false;
    bool isName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    // At most this many passes of a looping clip raise their events in one advance.
    static constexpr std::int64_t kMaxEventPasses = 64;
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f; // multiplies every state's speed; below 0 counts as 0
    bool keepStateOnDisable = false;

    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int v);
    int getInteger(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // Switches to `state` now: on `layer` (-1: the first layer that has it), at
    // `normalizedTime` (0 when not given). Asking for the state already playing, without
    // a time, leaves it running.
    void play(const std::string& state, int layer = -1, std::optional<float> normalizedTime = std::nullopt);
    bool hasState(int layer, const std::string& name) const;
    AnimatorStateInfo currentState(int layer = 0) const;
    int layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

    // Advances by `dt` seconds of animation time (onFrame passes the frame's game time).
    void update(float dt);

    void onDisabled() override;
    void onFrame() override;

private:
    struct LayerRun {
        int state = 0;
        std::int64_t pass = 0; // whole passes of the clip played
        double phase = 0;      // normalised time within the pass, 0 to below 1
        double time() const { return static_cast<double>(pass) + phase; }
        bool fresh = true;       // entered since the last advance: events at its start time fire
        unsigned generation = 0; // bumped on every state change
    };
    void bind() const;  // (re)builds the run state when the controller changed
    void reset() const;
    void enter(size_t layer, int state, float time);
    // Advances a run by `by` normalised time; the events due meanwhile go to `due`.
    static void advance(LayerRun& run, const AnimatorState& st, double by, bool fresh, std::vector<const AnimationEvent*>& due);
    bool holds(const AnimatorTransition& t, const LayerRun& run) const;
    // The parameter's index when it exists with one of the types in `types` (bits of
    // AnimatorParameterType); else -1, logged with `op`.
    int param(const std::string& name, unsigned types, const char* op) const;

    mutable std::shared_ptr<const AnimatorController> bound_;
    mutable std::vector<double> values_;
    mutable std::vector<LayerRun> layers_;
    mutable unsigned resets_ = 0;
};

} // namespace kestle
