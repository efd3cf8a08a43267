// The animator: transitions on triggers, booleans, numbers and exit time, play and state
// queries, animation events reaching named methods, and controllers from templates.
#include "platform/kestle/Animator.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Template.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// A unit's controller: idle <-> run on a bool, attack on a trigger (back on exit time),
// die from any state on a bool, with an event near the end of "die".
const char* kUnit = R"({
  "parameters": [{"name": "isRun", "type": "bool"}, {"name": "isDie", "type": "bool"},
                 {"name": "Attack", "type": "trigger"}, {"name": "lv", "type": "int"},
                 {"name": "speed", "type": "float", "default": 0}],
  "layers": [{"name": "Base", "defaultState": "idle",
    "states": [{"name": "idle", "duration": 1, "loop": true},
               {"name": "run", "duration": 0.5, "loop": true},
               {"name": "attack", "duration": 0.5},
               {"name": "fast", "duration": 1, "loop": true},
               {"name": "die", "duration": 1, "events": [{"time": 0.9, "method": "setFalse", "text": "dead"}]}],
    "transitions": [
      {"from": "any", "to": "die", "conditions": [{"parameter": "isDie", "mode": "if"}]},
      {"from": "idle", "to": "run", "conditions": [{"parameter": "isRun", "mode": "if"}]},
      {"from": "run", "to": "idle", "conditions": [{"parameter": "isRun", "mode": "ifNot"}]},
      {"from": "idle", "to": "attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
      {"from": "attack", "to": "idle", "exitTime": 1},
      {"from": "idle", "to": "fast", "conditions": [{"parameter": "lv", "mode": "equals", "threshold": 3},
                                                    {"parameter": "speed", "mode": "greater", "threshold": 1.5}]}]}]})";

// Records the named methods the animator calls.
struct Unit : Behaviour {
    // One entry per call, as method, colon and event text, so the event in "die" is recorded as
    // "setFalse:dead".
    std::vector<std::string> calls;
    void onCreated() override {
        // Animation events find their target by this registered name, not by a C++ symbol, so the
        // string must match the "method" in the controller JSON.
        registerMethod("setFalse", [this](const std::string& t) { calls.push_back("setFalse:" + t); });
    }
};

// Gives each test a fresh unit with a recording script and an animator running kUnit. Tests that
// need other states assign a new controller to the same animator, which then starts in that
// controller's default state.
class Animators : public EngineTest {
protected:
    GameObject* unit = nullptr;
    Animator* anim = nullptr;
    Unit* script = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        unit = GameObject::create("Soldier");
        // The script is added before the animator, which puts it first on the object. The
        // pooled-unit check further down is about a behaviour in that position.
        script = unit->addComponent<Unit>();
        anim = unit->addComponent<Animator>();
        anim->controller = AnimatorController::fromJson(Json::parse(kUnit));
    }
    std::string state() const { return anim->currentState().name; }
};
} // namespace

TEST_F(Animators, TransitionsOnTriggerBoolAndExitTime) {
    runFrames(1);
    EXPECT_EQ(state(), "idle") << "the default state";

    anim->setBool("isRun", true);
    runFrames(1);
    EXPECT_EQ(state(), "run");
    anim->setBool("isRun", false);
    runFrames(1);
    EXPECT_EQ(state(), "idle");

    anim->setTrigger("Attack");
    runFrames(1);
    EXPECT_EQ(state(), "attack");
    // Frames are 1/60 s, so three of them cover only 0.05 s of the 0.5 s attack clip.
    runFrames(3);
    EXPECT_EQ(state(), "attack") << "no exit before the clip's end";
    // Over 30 frames since the attack began is more than 0.5 s. Exit time 1 is normalised, meaning
    // one full pass of the clip, and this transition has no other condition.
    runFrames(30);
    EXPECT_EQ(state(), "idle") << "back on exit time after 0.5 s";
    // A trigger left set would send idle straight back to attack, and five frames are too few for
    // that attack to finish, so the state would show it.
    runFrames(5);
    EXPECT_EQ(state(), "idle") << "the trigger was used up by its transition";

    anim->setBool("isDie", true);
    runFrames(1);
    EXPECT_EQ(state(), "die") << "any-state transition";
    // isDie stays true through these frames, so the condition of the any-state transition holds
    // the whole time.
    runFrames(10);
    EXPECT_EQ(state(), "die") << "an any-state transition does not re-enter its own target";
}

TEST_F(Animators, NumberConditionsNeedEveryConditionToHold) {
    // Only the first row meets both conditions. In the second, 1.5 is not above the threshold of
    // 1.5, as "greater" is strict; in the third, lv misses; in the fourth, 4 does not pass for
    // "equals 3", however high the speed.
    struct Case {
        int lv;
        float speed;
        const char* expect;
    } cases[] = {{3, 2.0f, "fast"}, {3, 1.5f, "idle"}, {2, 2.0f, "idle"}, {4, 9.0f, "idle"}};
    for (auto& c : cases) {
        anim->play("idle");
        anim->setInteger("lv", c.lv);
        anim->setFloat("speed", c.speed);
        // Steps the animator directly, without an engine frame, so each row sees exactly one
        // evaluation of its parameters.
        anim->update(0.01f);
        EXPECT_EQ(state(), c.expect) << "lv " << c.lv << " speed " << c.speed;
        // Leaves "fast" after the first row, since no transition leads from there to idle. Passing
        // a layer and a start time also restarts a state that is already running, which play with
        // a name alone does not do.
        anim->play("idle", 0, 0.0f);
    }
}

TEST_F(Animators, AnimationEventCallsTheNamedMethodOncePerPass) {
    runFrames(1);
    anim->play("die");
    EXPECT_EQ(state(), "die") << "play switches at once";
    runFrames(50); // 0.83 s: before the event's time
    EXPECT_TRUE(script->calls.empty());
    // That makes 60 frames, about 1 s, which carries the clip over the event at 0.9.
    runFrames(10);
    EXPECT_EQ(script->calls, std::vector<std::string>{"setFalse:dead"});
    // Two more seconds on a 1 s clip that does not loop: the state stays and its time runs on
    // towards 3, but the event time is not crossed again.
    runFrames(120);
    EXPECT_EQ(script->calls.size(), 1u) << "a clip that does not loop raises its event once";
    EXPECT_GT(anim->currentState().normalizedTime, 1.0f) << "normalised time counts on past the end";

    // The same event on a looping state fires on every pass; an event nobody takes is logged.
    const char* looping = R"({"layers": [{"states": [{"name": "walk", "duration": 0.5, "loop": true,
        "events": [{"time": 0, "method": "setFalse"}, {"time": 0.5, "method": "footstep"}]}]}]})";
    // This controller names no defaultState, so its first state is the one that starts.
    anim->controller = AnimatorController::fromJson(Json::parse(looping));
    script->calls.clear();
    // 1.1 s on a 0.5 s clip is 2.2 passes, so a single update has to raise the events of three
    // passes. The event at time 0 belongs to the start of each pass, and the "footstep" events,
    // which no method takes, end up in the log.
    anim->update(1.1f); // starts at 0, passes 0.5, 1, 1.5 and 2 (0.5 s clip)
    EXPECT_EQ(script->calls.size(), 3u) << "at 0, 1 and 2";
    EXPECT_TRUE(log().contains("footstep"));
}

// Event handlers run inside update and may call back into the animator or destroy its object.
// After each handler, update must therefore check that it still exists and is still in the same
// pass before it goes on.
TEST_F(Animators, EventThatDestroysOrReplaysStopsTheRestSafely) {
    const char* ctl = R"({"layers": [{"states": [
        {"name": "a", "duration": 1, "events": [{"time": 0.2, "method": "first"}, {"time": 0.4, "method": "second"}]},
        {"name": "b", "duration": 1}],
      "transitions": [{"from": "a", "to": "b", "exitTime": 0.3}]}]})";
    anim->controller = AnimatorController::fromJson(Json::parse(ctl));
    std::vector<std::string> seen;
    script->registerMethod("first", [&](const std::string&) {
        seen.push_back("first");
        anim->play("a", 0, 0.0f); // restart from inside an event
    });
    script->registerMethod("second", [&](const std::string&) { seen.push_back("second"); });
    // Half of a 1 s clip would cross "first" at 0.2, the exit time at 0.3 and "second" at 0.4.
    // Because "first" restarts the state at 0, both later steps belong to a pass that no longer
    // exists.
    anim->update(0.5f);
    EXPECT_EQ(seen, std::vector<std::string>{"first"}) << "events due for the replaced pass are dropped";
    EXPECT_EQ(state(), "a") << "and no transition is taken from the old pass";

    // Registering the same name again replaces the handler. The restart put the clip back at 0, so
    // the next 0.5 s crosses 0.2 and calls the new one.
    script->registerMethod("first", [&](const std::string&) { destroyImmediate(unit); });
    anim->update(0.5f); // must not touch the destroyed animator after the call
    EXPECT_TRUE(unit->isDestroyed());
}

// A short looping clip played for 2^25 loops (a 1/64 s clip: about 6 days of play),
// driven in large steps: the time keeps advancing by less than a pass, every pass is
// counted, and each advance raises a bounded number of events.
TEST_F(Animators, LoopingClipKeepsTimeAndEventsAfterManyLoops) {
    // 0.015625 is 1/64, which binary floating point holds exactly, so the step sizes below add no
    // rounding of their own.
    const char* ctl = R"({"layers": [{"states": [{"name": "spin", "duration": 0.015625, "loop": true,
        "events": [{"time": 0.5, "method": "tick"}]}]}]})";
    anim->controller = AnimatorController::fromJson(Json::parse(ctl));
    std::size_t ticks = 0, most = 0;
    script->registerMethod("tick", [&](const std::string&) { ++ticks; });
    // A float holds every whole number only up to 2^24. At 2^25 neighbouring floats are 4 apart,
    // so a single float total could no longer take in a step of a fraction of a pass.
    const double loops = 33554432.0; // 2^25
    for (int i = 0; i < 512; ++i) { // 1024 s a step, 65536 passes
        const std::size_t before = ticks;
        // 1024 s times 64 passes a second is 65536 passes, and 512 such steps make 2^25. The tick
        // is due once in each pass, far more often than one update may raise it.
        anim->update(1024.0f);
        most = std::max(most, ticks - before);
    }
    // The comparison can be exact because 2^25 is a power of two and so survives the cast to
    // float.
    EXPECT_EQ(anim->currentState().normalizedTime, static_cast<float>(loops));
    // The cap limits how many passes of events one update raises, not how far the clip moves: the
    // time above is still the full count.
    EXPECT_LE(most, static_cast<std::size_t>(Animator::kMaxEventPasses + 1));
    // A frame is a fraction of a pass: it still moves the clip and raises its event.
    ticks = 0;
    // The big steps ended exactly on a pass boundary, so the position within the pass now goes
    // 0.25, 0.75, 1.25 and 1.75. Only the second and fourth steps cross a half.
    anim->update(0.015625f * 0.25f); // to 1/4 of the pass: nothing due
    EXPECT_EQ(ticks, 0u);
    anim->update(0.015625f * 0.5f); // past 1/2
    EXPECT_EQ(ticks, 1u);
    anim->update(0.015625f * 0.5f); // into the next pass, before its 1/2
    EXPECT_EQ(ticks, 1u);
    anim->update(0.015625f * 0.5f); // past 1/2 again
    EXPECT_EQ(ticks, 2u);

    // A speed no float steps by: the advance ends, with its bounded events.
    anim->play("spin", 0, 0.0f);
    // One frame at this speed is about 1e30 passes of the 1/64 s clip. An update that walked
    // through them one by one would not return, so this also checks that the advance finishes.
    anim->speed = 1e30f;
    ticks = 0;
    anim->update(1.0f / 60);
    EXPECT_GT(ticks, 0u);
    EXPECT_LE(ticks, static_cast<std::size_t>(Animator::kMaxEventPasses + 1));
    anim->update(1.0f / 60); // the pass count stays at its largest
    // 9e18 lies just under 2^63, about 9.22e18. A pass count that overflowed on the second update
    // would not stay above it.
    EXPECT_GT(anim->currentState().normalizedTime, 9e18f);
}

TEST_F(Animators, IntParametersHoldIntValuesOnly) {
    // The defaults are the two ends of the 32-bit int range, and both must load unchanged. The
    // threshold of 1e30 fits no int; were it clamped to the largest one, it would equal n and the
    // transition would wrongly be taken.
    const char* ctl = R"({"parameters": [{"name": "n", "type": "int", "default": 2147483647},
                                         {"name": "m", "type": "int", "default": -2147483648}],
        "layers": [{"states": [{"name": "a"}, {"name": "b"}],
                    "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "n", "mode": "equals", "threshold": 1e30}]}]}]})";
    anim->controller = AnimatorController::fromJson(Json::parse(ctl));
    EXPECT_EQ(anim->getInteger("n"), 2147483647);
    EXPECT_EQ(anim->getInteger("m"), -2147483648);
    anim->update(0.1f);
    EXPECT_EQ(state(), "a");
    // Defaults out of the int range or not whole are refused at load, naming the place.
    for (const char* bad : {"1e30", "2147483648", "2.5", "\"3\""}) {
        const std::string text = std::string(R"({"parameters": [{"name": "n", "type": "int", "default": )") + bad +
                                 R"(}], "layers": [{"states": [{"name": "a"}]}]})";
        try {
            AnimatorController::fromJson(Json::parse(text));
            // Reached only when fromJson does not throw, which is what makes an accepted value
            // fail the test.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find("/parameters/0/default: an int parameter's default is a whole number"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(Animators, PlayHasStateSpeedAndEnabled) {
    runFrames(1);
    EXPECT_TRUE(anim->hasState(0, "die"));
    EXPECT_FALSE(anim->hasState(0, "fly"));
    EXPECT_FALSE(anim->hasState(1, "die")) << "there is one layer";

    anim->play("fast");
    anim->speed = 2;
    runFrames(12); // 0.2 s x 2 on a 1 s clip
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.4f, 1e-3f);
    // With only a name, play does nothing if that state is already running; a restart would put
    // the time back to 0.
    anim->play("fast");
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.4f, 1e-3f) << "playing the running state keeps it going";
    // An unknown state is logged and the current one carries on. Setting an unknown parameter
    // below is handled the same way.
    anim->play("fly");
    EXPECT_EQ(state(), "fast");
    EXPECT_TRUE(log().contains("play(\"fly\"): no such state"));
    anim->setBool("nope", true);
    EXPECT_TRUE(log().contains("setBool(\"nope\"): no such parameter"));

    anim->keepStateOnDisable = true;
    anim->setEnabled(false);
    // Had the clock run while disabled, these 12 frames at speed 2 would have moved the time from
    // 0.4 to 0.8.
    runFrames(12);
    anim->setEnabled(true);
    EXPECT_EQ(state(), "fast");
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.4f, 1e-3f) << "a disabled animator stands still";
    // Without this flag, going through disabled puts the state back to the default one.
    anim->keepStateOnDisable = false;
    anim->setEnabled(false);
    anim->setEnabled(true);
    EXPECT_EQ(state(), "idle") << "switched off and on, it starts over in the default state";
    EXPECT_FALSE(anim->getBool("isRun"));

    // A pooled unit shown again: what a behaviour sets while it is shown stands, even
    // when that behaviour's onEnabled runs before the animator's.
    anim->setBool("isDie", true);
    runFrames(2);
    // Hiding the object disables its animator too, which drops the "die" state and isDie.
    unit->setActive(false);
    // Set while the unit is hidden, this must outlast the showing. A reset made on showing would
    // wipe it, so values set from here on have to be kept.
    anim->setBool("isRun", true);
    unit->setActive(true);
    // No frame has run since the unit was shown, so isRun is set but its transition has not yet
    // been taken.
    EXPECT_EQ(state(), "idle");
    EXPECT_FALSE(anim->getBool("isDie"));
    EXPECT_TRUE(anim->getBool("isRun"));
}

TEST_F(Animators, TemplateCarriesControllerFileAndInlineControllers) {
    auto ctlFile = dataDir() / "unit.controller";
    std::ofstream(ctlFile) << kUnit;
    Json doc = Json::parse(R"({"name": "Army", "children": [
        {"name": "A", "components": [{"type": "Animator", "fields": {"speed": 1.5, "controller": "CTL"}}]},
        {"name": "B", "components": [{"type": "Animator", "fields": {"controller":
            {"layers": [{"states": [{"name": "idle"}, {"name": "move", "duration": 2}]}]}}}]}]})");
    // The path under dataDir is known only at run time, so it is written into the parsed document.
    // Child B shows the other form, a controller given inline as an object.
    doc["children"][0]["components"][0]["fields"]["controller"] = ctlFile.string();
    std::string err;
    auto t = Template::fromJson(doc, "army", &err);
    ASSERT_TRUE(t) << err;
    // Each instantiate builds a separate tree, so a1 and a2 are different animators that came from
    // one template.
    auto* a1 = t->instantiate()->findChild("A")->getComponent<Animator>();
    auto* a2 = t->instantiate()->findChild("A")->getComponent<Animator>();
    // Compares the pointers, not the contents. Sharing works because the controller holds the
    // description, while the current state and parameter values live in each animator.
    EXPECT_EQ(a1->controller, a2->controller) << "a controller file is loaded once and shared";
    EXPECT_FLOAT_EQ(a1->speed, 1.5f);
    a1->setBool("isRun", true);
    runFrames(2);
    EXPECT_EQ(a1->currentState().name, "run");
    EXPECT_EQ(a2->currentState().name, "idle") << "each animator has its own parameters";
    // Goes through the parent to reach B in the same instance as a1.
    auto* b = a1->gameObject().parent()->findChild("B")->getComponent<Animator>();
    EXPECT_TRUE(b->hasState(0, "move"));
}

TEST_F(Animators, MalformedRenderAndAnimatorDataNameTheFileAndThePath) {
    // Wraps the fields in a component on child Y rather than on the root, so a right message must
    // carry the path through /children/0/components/0.
    auto fields = [](const char* type, const char* json) {
        return std::string(R"({"name": "X", "children": [{"name": "Y", "components": [{"type": ")") + type +
               R"(", "fields": )" + json + "}]}]}";
    };
    // expect is a part of the message, found anywhere in it. Most animator rows check the JSON
    // path inside the controller along with the reason, since a path alone does not say what is
    // wrong.
    struct Case {
        std::string text;
        const char* expect;
    } cases[] = {
        {fields("Animator", R"({"controller": {"layers": []}})"), "/children/0/components/0/fields/controller: /layers: a controller needs at least one layer"},
        {fields("Animator", R"({"controller": {"layers": [{"states": [{"name": "a", "duration": 0}]}]}})"), "/layers/0/states/0/duration: a clip's duration must be above 0"},
        {fields("Animator", R"({"controller": {"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]}]}})"), "/layers/0/transitions/0/to: no state \"b\""},
        {fields("Animator", R"({"controller": {"layers": [{"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "go", "mode": "if"}]}]}]}})"), "/conditions/0/parameter: no parameter \"go\""},
        {fields("Animator", R"({"controller": {"parameters": [{"name": "n", "type": "float"}], "layers": [{"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "n", "mode": "if"}]}]}]}})"), "mode \"if\" does not apply to the float \"n\""},
        {fields("Animator", R"({"controller": {"layers": [{"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]}]}})"), "a transition needs a condition or an exit time"},
        {fields("Animator", R"({"controller": {"layers": [{"states": [{"name": "a", "events": [{"time": 2, "method": "m"}]}]}]}})"), "/layers/0/states/0/events/0/time: an event's time is normalised"},
        {fields("Animator", R"({"controller": "Assets/Game/anim/none"})"), "fields/controller: animator controller Assets/Game/anim/none: no such file"},
        {fields("MeshRenderer", R"({"materials": [{"color": "red"}]})"), "fields/materials: [0]: color: expected a colour"},
        {fields("MeshRenderer", R"({"materials": [{"renderQueue": 24.5}]})"), "fields/materials: [0]: renderQueue: expected an integer"},
        {fields("MeshRenderer", R"({"materials": [{"glow": 1}]})"), "[0]: glow: a material has no such member"},
        {fields("MeshFilter", R"({"mesh": "builtin:cone"})"), "fields/mesh: unknown built-in mesh \"builtin:cone\""},
        {fields("MeshFilter", R"({"mesh": {"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]}})"), "fields/mesh: triangles: an index names no vertex"},
        {fields("MeshFilter", R"({"mesh": {"vertices": [[0, 0]]}})"), "fields/mesh: vertices/0: expected [x, y, z]"},
    };
    int i = 0;
    for (auto& c : cases) {
        // Each row gets its own file, bad0.json, bad1.json and so on, so the check on the file
        // name also proves that the error is about this row's file.
        auto file = dataDir() / ("bad" + std::to_string(i++) + ".json");
        std::ofstream(file) << c.text;
        std::string err;
        // load reports bad data by returning null and filling err; nothing is thrown to the
        // caller.
        EXPECT_FALSE(Template::load(file.string(), &err)) << c.text;
        EXPECT_NE(err.find(file.string()), std::string::npos) << "names the file: " << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
}
