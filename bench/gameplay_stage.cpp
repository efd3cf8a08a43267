// A frame of a stage view with the game's own components: swallowable props at rest
// (1,000, and 8,000 on a denser grid), the stage controller driving the hole round by
// the joystick with the ground's opening following it, and (last case) 50 props falling
// into the hole at once beside 1,000 at rest, each put back above it when it has been
// swallowed. One iteration is one frame of 1/50 s (one physics step).
// Goals (CPU, one core): 1,000 at rest under 0.1 ms a frame, 8,000 under 0.8 ms, 50
// falling beside 1,000 under 0.3 ms; each case prints its ratio to its goal ("of_goal").
#include "bench/BenchGoal.h"
#include "bench/BenchHole.h"
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/GroundOpeningFollow.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "progress/mgrGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/kestle/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 50.0f;

EatableObjectScript* makeProp(const std::string& name, kestle::GameObject* parent, glm::vec3 pos, float size) {
    auto* p = kestle::GameObject::create(name, parent);
    p->setLayer(gameplay::kLayerBody);
    p->transform().setPosition(pos);
    p->addComponent<kestle::BoxCollider>()->setSize(glm::vec3(size));
    auto* b = p->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
    return p->addComponent<EatableObjectScript>();
}

struct Stage {
    kestle::Engine engine;
    stageBase* stage = nullptr;
    std::vector<EatableObjectScript*> falling;
    float angle = 0;

    Stage(int restingCount, int fallingCount) {
        bench_hole::resetState(R"({"hole_speed_db": {"0": {"id": "0", "speed": 10}},
            "hole_scale_db": {"0": {"id": "0", "scale": 1, "cameraY": 14, "cameraZ": -10, "physicsGravity": -88}}})",
                               0);
        const auto h = bench_hole::makeHole();
        auto* root = h.stageRoot;
        auto* check = kestle::GameObject::create("EatCheck", h.hole);
        check->setLayer(gameplay::kLayerHoleHitEatCheck);
        auto* trigger = check->addComponent<kestle::CapsuleCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(1.2f);
        trigger->setHeight(3);
        auto* kb = check->addComponent<kestle::RigidBody>();
        kb->setIsKinematic(true);
        kb->setUseGravity(false);
        bench_hole::finishHole(h);

        auto* view = kestle::GameObject::create("StageView");
        // Props on a grid with a clear ring where the hole drives (radius 4 about (0, 0));
        // more than 1,000 stand closer so that they all stay on the ground.
        const bool dense = restingCount > 1000;
        const int columns = dense ? 90 : 40;
        const float gap = dense ? 1.5f : 3.0f, start = dense ? -67.0f : -60.0f;
        for (int i = 0, n = 0; n < restingCount; ++i) {
            glm::vec3 pos{start + gap * float(i % columns), 0.3f, start + gap * float(i / columns)};
            if (glm::length(glm::vec2(pos.x, pos.z)) < 8) continue;
            makeProp("prop" + std::to_string(n++), view, pos, 0.6f);
        }
        for (int i = 0; i < fallingCount; ++i) falling.push_back(makeProp("falling" + std::to_string(i), view, {0, 1, 0}, 0.4f));
        stage = root->addComponent<stage01>();
        stage->currStageViewObject = kestle::Handle<kestle::GameObject>(view);
        JoyStick::startDir({0, 0});
        engine.step(kStep);
        for (size_t i = 0; i < falling.size(); ++i) dropAgain(*falling[i], int(i));
    }

    // Back above the hole, falling, as if just hit.
    void dropAgain(EatableObjectScript& e, int i) {
        auto& o = e.gameObject();
        o.setActive(true);
        const glm::vec3 c = stage->mainRole->transform().position();
        const float a = 0.7f * float(i);
        o.transform().setPosition(c + glm::vec3(0.6f * std::cos(a), 0.5f + 0.1f * float(i % 10), 0.6f * std::sin(a)));
        auto* b = e.getComponent<kestle::RigidBody>();
        b->setIsKinematic(false);
        b->setUseGravity(true);
        b->setVelocity({0, 0, 0});
        e.bEated = false;
        e.bHiting = false;
        e.bCheckStop = false;
    }

    void frame() {
        angle += 0.05f;
        JoyStick::moveDir({std::cos(angle) * 40, std::sin(angle) * 40}); // the hole drives round
        for (size_t i = 0; i < falling.size(); ++i)
            if (falling[i]->bEated || falling[i]->transform().position().y < -6) dropAgain(*falling[i], int(i));
        engine.step(kStep);
        QKEventDispatcher::Update();
    }
};

void BM_StageFramePropsAtRest(benchmark::State& state) {
    const int resting = static_cast<int>(state.range(0));
    Stage s(resting, 0);
    bench_goal::CpuTimer cpu;
    for (auto _ : state) s.frame();
    bench_goal::report(state, cpu.seconds(), static_cast<double>(state.iterations()), resting > 1000 ? 800.0 : 100.0);
    state.SetLabel(std::to_string(resting) + " props at rest, hole moving");
}
BENCHMARK(BM_StageFramePropsAtRest)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_StageFrame50Falling(benchmark::State& state) {
    Stage s(1000, 50);
    bench_goal::CpuTimer cpu;
    for (auto _ : state) s.frame();
    bench_goal::report(state, cpu.seconds(), static_cast<double>(state.iterations()), 300.0);
    state.counters["active"] = double(EatableActiveSet::size());
    state.SetLabel("1000 props at rest, 50 falling, hole moving");
}
BENCHMARK(BM_StageFrame50Falling)->Unit(benchmark::kMicrosecond);

} // namespace
