// A frame of the small-man mode with the game's own components: 185 walkers (the ring
// of 60 about the hole, 120 on the field, 5 standing on the court) walking on tweens
// over a 60 x 60 field, the stage controller driving the hole round by the joystick with
// its opening, eat check and wide flee ring, and swallowed men put back on the field
// walking, as the level view replaces them. One iteration is one frame of 1/50 s (one
// physics step). Goal: under 2 ms a frame on one core.
#include "bench/BenchHole.h"
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/GroundOpeningFollow.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"
#include "gameplay/walkers/EatableObjectScriptSmallMan.h"

#include "progress/mgrGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/AnimatorController.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 50.0f;
// Men are numbered in this order: 0 to 59 the ring, 60 to 179 the field, 180 to 184 the court. The
// constructor tells the groups apart by index alone, and the labels at the end spell out the sum,
// 185, so they must change with these counts.
constexpr int kRing = 60, kField = 120, kCourt = 5;

std::shared_ptr<const kestle::AnimatorController> walkerController() {
    return kestle::AnimatorController::fromJson(kestle::Json::parse(R"({"layers": [{"name": "Base", "defaultState": "idle",
        "states": [{"name": "idle", "duration": 1, "loop": true}, {"name": "move", "duration": 0.6, "loop": true}]}]})"));
}

// The engine is the first member, so it exists before the constructor body makes an object and is
// destroyed after the other members. The men are plain pointers that are kept for the whole run:
// putBack reuses the same objects and never adds to the list.
struct Field {
    kestle::Engine engine;
    stageBase* stage = nullptr;
    std::vector<EatableObjectScriptSmallMan*> men;
    kestle::GameObject *lb = nullptr, *rt = nullptr;
    float angle = 0;

    explicit Field(bool animators) {
        bench_hole::resetState(R"({"hole_speed_db": {"0": {"id": "0", "speed": 10}},
            "hole_scale_db": {"0": {"id": "0", "scale": 1, "cameraY": 14, "cameraZ": -10, "physicsGravity": -88}},
            "small_man_db": {"1": {"id": "1", "speed": 1.3, "exp": 2, "score": 10, "weight": 50},
                             "2": {"id": "2", "speed": 1.6, "exp": 4, "score": 20, "weight": 40},
                             "3": {"id": "3", "speed": 1.9, "exp": 6, "score": 30, "weight": 30},
                             "4": {"id": "4", "speed": 2.2, "exp": 8, "score": 40, "weight": 20},
                             "5": {"id": "5", "speed": 2.5, "exp": 10, "score": 50, "weight": 10}}})", 18);
        const auto h = bench_hole::makeHole();
        auto* root = h.stageRoot;
        // The two layer names differ only in word order and are easy to swap: ...EatCheckSmallMan
        // goes with the narrow 0.9 opening, ...SmallManEatCheck with the 4.0 flee ring, as wide as
        // the outermost ring of men below.
        bench_hole::trigger(h.hole, "opening", gameplay::kLayerHoleHitEatCheckSmallMan, 0.9f);
        bench_hole::trigger(h.hole, "EatCheck", gameplay::kLayerHoleHitEatCheck, 1.2f);
        bench_hole::trigger(h.hole, "fleeRing", gameplay::kLayerHoleHitSmallManEatCheck, 4.0f);
        bench_hole::finishHole(h);

        auto* view = kestle::GameObject::create("SmallManView");
        // Both corners must exist before the first makeMan, which hands them to each man. putBack
        // clamps to the same 30 as a literal, so the two places change together.
        lb = kestle::GameObject::create("areaLeftBottom", view);
        lb->transform().setPosition({-30, 0, -30});
        rt = kestle::GameObject::create("areaRightTop", view);
        rt->transform().setPosition({30, 0, 30});
        auto controller = animators ? walkerController() : nullptr;
        for (int i = 0; i < kRing + kField + kCourt; ++i) {
            glm::vec3 pos;
            int level = 1 + i % 3;
            if (i < kRing) { // rings of 8, 16 and 36 about the hole's start
                const int ring = i < 8 ? 0 : i < 24 ? 1 : 2;
                // Each step is a full turn divided by the ring's count (360 / 8, 360 / 16, 360 /
                // 36), so the running index can be used without subtracting the ring's first one.
                // Man 8 gets -180 degrees at radius 2.8 and stands at about (-2.8, 0.3, -0.3).
                const float r[3] = {1.8f, 2.8f, 4.0f}, step[3] = {-45, -22.5f, -10};
                const float a = glm::radians(step[ring] * float(i));
                pos = {r[ring] * std::cos(a), 0.3f, r[ring] * std::sin(a) - 0.3f};
            } else if (i < kRing + kField) {
                // The random sign splits these men into two bands, at least 5 from the middle line
                // in z, which keeps them clear of the ring men.
                pos = {float(Tools::random(-10, 10)), 0.3f, float(Tools::random(5, 15)) * (Tools::random() > 0.5f ? 1 : -1)};
            } else {
                // The five stand in a row at x = -25, -13, -1, 11 and 23.
                pos = {-25.0f + 12.0f * float(i - kRing - kField), 0.3f, 25};
                level = 5;
            }
            men.push_back(makeMan("man" + std::to_string(i), view, pos, level, controller));
            men.back()->bInitNoMove = i >= kRing + kField;
        }
        stage = root->addComponent<stage01>();
        stage->currStageViewObject = kestle::Handle<kestle::GameObject>(view);
        JoyStick::startDir({0, 0});
        // The stage has its view by now, and one step runs before the men set off. Court men get
        // no startMove and stay standing.
        engine.step(kStep);
        for (auto* m : men)
            if (!m->bInitNoMove) m->startMove(glm::vec3(0.0f));
    }

    EatableObjectScriptSmallMan* makeMan(const std::string& name, kestle::GameObject* parent, glm::vec3 pos, int level,
                                         const std::shared_ptr<const kestle::AnimatorController>& controller) {
        auto* o = kestle::GameObject::create(name, parent);
        o->transform().setPosition(pos);
        bench_hole::walkerBody(o);
        // A null controller means no model child at all, which is the only difference between the
        // two benchmarks.
        if (controller) kestle::GameObject::create("model", o)->addComponent<kestle::Animator>()->controller = controller;
        auto* m = o->addComponent<EatableObjectScriptSmallMan>();
        m->bSmallMan = true;
        m->level = level;
        m->areaLeftBottomHolder = kestle::Handle<kestle::GameObject>(lb);
        m->areaRightTopHolder = kestle::Handle<kestle::GameObject>(rt);
        return m;
    }

    // A swallowed man comes back on the field, walking, as the view's replacement does.
    void putBack(EatableObjectScriptSmallMan& m) {
        const glm::vec3 c = stage->mainRole->transform().position();
        m.gameObject().setActive(true);
        // The new place is 15 to 20 beyond the hole in z, cut off at the field's edge: with the
        // hole at z = 20 the sum is 35 to 40 and the man lands at 30.
        m.transform().setPosition({std::clamp(c.x + float(Tools::random(-15, 15)), -30.0f, 30.0f), 0.3f,
                                   std::clamp(c.z + float(Tools::random(15, 20)), -30.0f, 30.0f)});
        auto* b = m.getComponent<kestle::RigidBody>();
        // Undoes the fall, since a walker is moved by its tween and not by gravity.
        b->setVelocity({0, 0, 0});
        b->setIsKinematic(true);
        b->setUseGravity(false);
        // bEated must be cleared, or frame() would put the man back again on every frame and run()
        // would count him each time.
        m.bEated = m.bHiting = m.bCheckStop = m.bEntered = false;
        m.startMove(glm::vec3(0.0f));
    }

    void frame() {
        angle += 0.02f;
        // At 0.02 rad a frame the stick turns once in about 314 frames, or 6.3 s. A hole moving at
        // the table's speed of 10 then drives a circle of radius 10.
        JoyStick::moveDir({std::cos(angle) * 40, std::sin(angle) * 40}); // the hole drives round
        // Runs before the step, so a man swallowed in one frame stays flagged until the next
        // begins. The height test catches a man who fell without being flagged.
        for (auto* m : men)
            if (m->bEated || m->transform().position().y < -6) putBack(*m);
        engine.step(kStep);
        QKEventDispatcher::Update();
    }
};

void run(benchmark::State& state, bool animators) {
    Field f(animators);
    long swallowed = 0;
    for (auto _ : state) {
        f.frame();
        // Counts each flagged man once, because the next frame clears the flag before it steps.
        // This pass over the men is part of the timed loop.
        for (auto* m : f.men) swallowed += m->bEated ? 1 : 0;
    }
    // Divided by the iterations: 30 men in 1,000 frames show as 0.03. The "active" figure is the
    // set's size after the last frame, not an average.
    state.counters["swallowed/frame"] = benchmark::Counter(double(swallowed), benchmark::Counter::kAvgIterations);
    state.counters["active"] = double(EatableActiveSet::size());
}

void BM_SmallManFrame(benchmark::State& state) {
    run(state, true);
    state.SetLabel("185 walkers with animators, hole moving");
}
// Times print in microseconds, so the 2 ms goal reads as 2,000.
BENCHMARK(BM_SmallManFrame)->Unit(benchmark::kMicrosecond);

// Set against the run above, this shows what the animators add to a frame.
void BM_SmallManFrameNoAnimators(benchmark::State& state) {
    run(state, false);
    state.SetLabel("185 walkers without animators, hole moving");
}
BENCHMARK(BM_SmallManFrameNoAnimators)->Unit(benchmark::kMicrosecond);

} // namespace
