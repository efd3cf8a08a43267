// A frame of the battle mode with the game's own components: the player's hole (level 3)
// driving round the field on the joystick, 12 computer holes of levels 0 and 1 roaming
// on tweens, swallowing each other, the field's objects and being swallowed by the
// player, 150 of the mode's objects on a grid, and the view's clock and upkeep tick
// reviving dead holes and putting objects back. One iteration is one frame of 1/50 s
// (one physics step). Goal: under 1 ms a frame on one core.
//
// And the view's 1 s upkeep tick alone over N objects waiting to come back: its cost
// grows with the dead holes and the waiting objects only.
#include "bench/BenchGoal.h"
#include "bench/BenchHole.h"

#include "modes/battle/EatableObjectScriptBattle.h"
#include "modes/battle/LevelViewScriptBattle.h"
#include "modes/battle/enemyHoleRealScript.h"

#include "gameplay/stage/stageBase.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr float kStep = 1.0f / 50.0f;

std::string tables() {
    std::string names;
    for (int i = 1; i <= 12; ++i)
        names += (i > 1 ? "," : "") + std::string("\"") + std::to_string(i) + R"(": {"id": ")" + std::to_string(i) +
                 R"(", "name": "n)" + std::to_string(i) + "\"}";
    return R"({"hole_speed_db": {"0": {"id": "0", "speed": 10}},
        "hole_scale_db": {"0": {"id": "0", "scale": 1, "cameraY": 14, "cameraZ": -10, "physicsGravity": -88},
                          "1": {"id": "1", "scale": 1.15}, "2": {"id": "2", "scale": 1.3}, "3": {"id": "3", "scale": 1.45},
                          "4": {"id": "4", "scale": 1.6}, "5": {"id": "5", "scale": 1.75}},
        "enemy_name_db": {)" + names + "}}";
}

kestle::GameObject* kinematic(kestle::GameObject* o) {
    auto* b = o->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
    return o;
}

struct Battle {
    kestle::Engine engine;
    stageBase* stage = nullptr;
    LevelViewScriptBattle* view = nullptr;
    float angle = 0;

    explicit Battle(int objects) {
        bench_hole::resetState(tables(), 13);
        const auto h = bench_hole::makeHole();
        auto* check = kestle::GameObject::create("EatCheck", h.hole);
        check->setLayer(gameplay::kLayerHoleHitEatCheck);
        auto* cap = check->addComponent<kestle::CapsuleCollider>();
        cap->setIsTrigger(true);
        cap->setRadius(1.2f);
        cap->setHeight(3.0f);
        kinematic(check);
        bench_hole::finishHole(h);
        mgrGame::setHoleRealScaleLevel(3);

        auto* v = kestle::GameObject::create("DuiZhan");
        auto* lb = kestle::GameObject::create("areaLeftBottom", v);
        lb->transform().setPosition({-26, 0, -26});
        auto* rt = kestle::GameObject::create("areaRightTop", v);
        rt->transform().setPosition({26, 0, 26});
        auto* model = kestle::GameObject::create("enemyHole", v);
        model->setActive(false);
        auto* trigger = model->addComponent<kestle::SphereCollider>();
        trigger->setIsTrigger(true);
        trigger->setRadius(1.0f);
        kinematic(model);
        model->addComponent<enemyHoleRealScript>();
        auto* eat = kestle::GameObject::create("EatCheck", model);
        eat->setLayer(gameplay::kLayerHoleHitEatCheck);
        auto* ec = eat->addComponent<kestle::CapsuleCollider>();
        ec->setIsTrigger(true);
        ec->setRadius(1.0f);
        ec->setHeight(3.0f);
        kinematic(eat);
        auto* props = kestle::GameObject::create("props", v);
        for (int i = 0; i < objects; ++i) {
            auto* o = kestle::GameObject::create("prop" + std::to_string(i), props);
            o->setLayer(gameplay::kLayerBody);
            o->transform().setPosition({-24.0f + 4.0f * float(i % 13), 0.3f, -24.0f + 4.0f * float(i / 13 % 13)});
            o->transform().setLocalScale(glm::vec3(0.6f));
            o->addComponent<kestle::BoxCollider>()->setSize({1, 1, 1});
            kinematic(o);
            o->addComponent<EatableObjectScriptBattle>()->iBattleEatType = 1 + i % 3;
        }
        view = v->addComponent<LevelViewScriptBattle>();
        view->enemyHoleObject = kestle::Handle<kestle::GameObject>(model);
        view->areaLeftBottomHolder = kestle::Handle<kestle::GameObject>(lb);
        view->areaRightTopHolder = kestle::Handle<kestle::GameObject>(rt);
        stage = h.stageRoot->addComponent<stage01>();
        stage->currStageViewObject = kestle::Handle<kestle::GameObject>(v);
        JoyStick::startDir({0, 0});
        engine.step(kStep); // the view makes 7 to 12 holes; the rest of the twelve here
        for (int i = static_cast<int>(view->enemyHoleObjectList.size()); i < 12; ++i) {
            auto* obj = kestle::instantiate(*model, v, false);
            obj->setActive(true);
            obj->transform().setLocalPosition(view->randomAreaPoint());
            auto* e = obj->getComponent<enemyHoleRealScript>();
            e->enemyLv = i % 2;
            e->index = i;
            view->enemyHoleObjectList.emplace_back(e);
        }
        engine.step(kStep);
        QKEventDispatcher::DispatchEvent("MSG_DUI_ZHAN_START");
        QKEventDispatcher::Update();
    }

    void frame() {
        angle += 0.02f;
        JoyStick::moveDir({std::cos(angle) * 40, std::sin(angle) * 40});
        engine.step(kStep);
        QKEventDispatcher::Update();
    }
};

void BM_BattleFrame(benchmark::State& state) {
    Battle b(150);
    for (int i = 0; i < 100; ++i) b.frame(); // under way: legs, fights, first deaths
    long kills = 0;
    bench_goal::CpuTimer cpu;
    for (auto _ : state) b.frame();
    bench_goal::report(state, cpu.seconds(), static_cast<double>(state.iterations()), 1000.0);
    kills = b.view->playerKillCount();
    state.counters["player_kills"] = double(kills);
    state.counters["holes"] = double(b.view->enemyHoleObjectList.size());
    state.SetLabel("12 computer holes, 150 objects, the player's hole driving round");
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleUpkeepTick(benchmark::State& state) {
    Battle b(static_cast<int>(state.range(0)));
    // Every object waits to come back, far off, and nothing is dead.
    for (auto* o : b.view->gameObject().getComponentsInChildren<EatableObjectScriptBattle>(true)) {
        o->reviveCountDown = 1 << 30;
        b.view->enemyEatedObjectList.emplace_back(o);
    }
    b.view->killedEnemyDict.clear();
    bench_goal::CpuTimer cpu;
    for (auto _ : state) b.view->onUpkeepTick();
    bench_goal::report(state, cpu.seconds(), static_cast<double>(state.iterations()), 0.1 * double(state.range(0)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BattleUpkeepTick)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
