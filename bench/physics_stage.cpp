// A stage-sized physics world: 1,000 resting kinematic props, a ground with the hole's
// opening, the hole (character controller plus its eat trigger) driving in circles with
// the opening under it, and 50 props falling through the opening at once (each put
// back above it when it has fallen below -6). One iteration is one frame of 1/50 s, so
// exactly one physics step. Goal: under 1 ms a frame on one core ("of_goal", CPU).
// The game's own stage frames, with the goals for props at rest and falling, are in
// gameplay_stage.cpp.
#include "bench/BenchGoal.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/kestle/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 50.0f;

struct Stage {
    kestle::Engine engine;
    kestle::BoxCollider* ground = nullptr;
    kestle::CharacterController* hole = nullptr;
    std::vector<kestle::GameObject*> falling;
    int contacts = 0;
    float angle = 0;

    Stage() {
        kestle::Log::setConsole(false);
        auto* g = kestle::GameObject::create("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        ground = g->addComponent<kestle::BoxCollider>();
        ground->setSize({120, 1, 120});
        ground->openings.push_back({{0, 0, 0}, 1.5f});

        auto* view = kestle::GameObject::create("StageView");
        for (int i = 0; i < 1000; ++i) {
            auto* p = kestle::GameObject::create("prop" + std::to_string(i), view);
            p->transform().setLocalPosition({-48.0f + 3.0f * (i % 32), 0.5f, -48.0f + 3.0f * (i / 32)});
            p->addComponent<kestle::BoxCollider>()->setSize({1, 1, 1});
            auto* b = p->addComponent<kestle::RigidBody>();
            b->setIsKinematic(true);
            b->setUseGravity(false);
        }

        auto* root = kestle::GameObject::create("Hole");
        hole = root->addComponent<kestle::CharacterController>();
        hole->setRadius(1.5f);
        hole->setHeight(3);
        hole->setCenter({0, 1.5f, 0});
        auto* check = kestle::GameObject::create("EatCheck", root);
        auto* trigger = check->addComponent<kestle::CapsuleCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(1.5f);
        trigger->setHeight(4);

        for (int i = 0; i < 50; ++i) {
            auto* p = kestle::GameObject::create("falling" + std::to_string(i));
            p->addComponent<kestle::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
            p->addComponent<kestle::RigidBody>();
            falling.push_back(p);
            dropAgain(p, i);
        }
        kestle::Physics::setGravity({0, -88, 0});
        engine.step(kStep);
    }

    void dropAgain(kestle::GameObject* p, int i) {
        glm::vec3 c = hole->transform().position();
        float a = 0.7f * i;
        p->transform().setPosition(c + glm::vec3(1.4f * std::cos(a), 1.0f + 0.1f * (i % 10), 1.4f * std::sin(a)));
        p->getComponent<kestle::RigidBody>()->setVelocity({0, 0, 0});
    }

    // What the game does each frame: drive the hole, keep the opening on it, refill.
    void play() {
        angle += 0.02f;
        hole->move(glm::vec3(std::cos(angle), 0, std::sin(angle)) * 0.1f);
        ground->openings[0].centre = hole->transform().position();
        for (size_t i = 0; i < falling.size(); ++i)
            if (falling[i]->transform().position().y < -6) dropAgain(falling[i], static_cast<int>(i));
    }
};

void BM_StageFrame(benchmark::State& state) {
    Stage s;
    bench_goal::CpuTimer cpu;
    for (auto _ : state) {
        s.play();
        s.engine.step(kStep);
    }
    bench_goal::report(state, cpu.seconds(), static_cast<double>(state.iterations()), 1000.0);
    state.SetLabel("1000 kinematic props, 50 falling, one physics step a frame");
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_StagePhysicsStepOnly(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        state.PauseTiming();
        s.play();
        state.ResumeTiming();
        kestle::Physics::simulate(kStep);
    }
}
BENCHMARK(BM_StagePhysicsStepOnly)->Unit(benchmark::kMicrosecond);

} // namespace
