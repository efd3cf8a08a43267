// The state machine an Animator runs: parameters, and layers of states and transitions.
// Headless, a state's clip is only a duration; nothing is posed or skinned.
//
// In templates (Animator's field "controller") it is inline data or the address of a
// controller file holding the same object, loaded once and shared:
//   {"parameters": [{"name": "isRun", "type": "bool"}, {"name": "Attack", "type": "trigger"},
//                   {"name": "speed", "type": "float", "default": 1}, {"name": "lv", "type": "int"}],
//    "layers": [{"name": "Base", "defaultState": "idle",
//      "states": [{"name": "idle", "duration": 1, "loop": true},
//                 {"name": "die", "duration": 1.5, "speed": 1,
//                  "events": [{"time": 1, "method": "setFalse", "text": ""}]}],
//      "transitions": [{"from": "idle", "to": "die", "conditions": [{"parameter": "isDie", "mode": "if"}]},
//                      {"from": "any", "to": "hit", "conditions": [{"parameter": "Attack", "mode": "if"}]},
//                      {"from": "hit", "to": "idle", "exitTime": 1}]}]}
// Parameter types: "float", "int", "bool", "trigger". Condition modes: "if" / "ifNot"
// (bool, trigger), "greater" / "less" (float, int; with "threshold"), "equals" /
// "notEqual" (int; with "threshold"). An int parameter's "default" is a whole number in
// the int range. A transition with "exitTime" also waits until the
// state's normalised time reaches it. "from": "any" leaves any state (but not to itself
// unless "canTransitionToSelf" is true). An event's "time" is normalised (0 = start,
// 1 = end of the clip); it calls the named method with "text" on the behaviours of the
// animator's object.
#pragma once
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace kestle {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    double defaultValue = 0; // bools and triggers: 0 or 1; ints a whole number in int range
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimationEvent {
    float time = 0; // normalised
    std::string method;
    std::string text;
};

struct AnimatorState {
    std::string name;
    float duration = 1.0f; // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events; // by time
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState; // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float offset = 0.0f; // normalised time the destination starts at
    bool canTransitionToSelf = false;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // any-state ones first, then in file order
    int stateIndex(const std::string& n) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int parameterIndex(const std::string& n) const;
    // The file address it was loaded from, "" for inline data.
    const std::string& source() const { return source_; }

    // Reads and checks a controller; throws FieldError naming the path of the fault
    // ("layers/0/transitions/2/to: no state \"run\"").
    static std::shared_ptr<const AnimatorController> fromJson(const Json& j);
    Json toJson() const;
    // A controller file by address, cached; null and `error` when missing or malformed.
    static std::shared_ptr<const AnimatorController> load(const std::string& address, std::string* error = nullptr);
    static void clearCache();

private:
    std::string source_;
};

template <> struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void read(std::shared_ptr<const AnimatorController>& c, const Json& j, FieldContext& ctx);
    static Json write(const std::shared_ptr<const AnimatorController>& c);
    static void copy(const std::shared_ptr<const AnimatorController>& s, std::shared_ptr<const AnimatorController>& d,
                     const CloneMap&) {
        d = s;
    }
};

} // namespace kestle
