// The pay path of swallowed objects and the money machine, with the game's components:
//  - a burst of 30 swallows a second in a paying mode (11): each posts its messages, is
//    priced in big-number money, pays and draws a pooled floating text; one iteration is
//    one second of play (60 frames of 1/60 s);
//  - selling 200 swallowed objects at the money machine: the takes at the shrinking
//    interval, the jumps into the glass, 200 bills printed onto the grid, then all of
//    them collected and paid with their texts; one iteration is the whole sale.
// Goal: the burst well under 1 ms of work per frame on one core.
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/money/MoneyScript.h"
#include "gameplay/numbers/CustomNumberScript.h"
#include "gameplay/numbers/MoneyAddTextScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "progress/mgrGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The floating text model: a number with its glyph set, as the game's template has.
kestle::GameObject* makeTextModel(kestle::GameObject* parent) {
    auto* text = kestle::GameObject::create("moneyAddText", parent);
    auto* numberObj = kestle::GameObject::create("number", text);
    auto* origin = kestle::GameObject::create("originNumber", numberObj);
    for (char ch : std::string("0123456789+_KMBT")) {
        auto* g = kestle::GameObject::create(std::string(1, ch), origin);
        g->addComponent<kestle::SpriteRenderer>();
        g->setActive(false);
    }
    origin->setActive(false);
    kestle::GameObject::create("showNumber", numberObj);
    auto* number = numberObj->addComponent<CustomNumberScript>();
    auto script = std::make_shared<MoneyAddTextScript>();
    script->numberScript = kestle::Handle<CustomNumberScript>(number);
    text->addComponent(script);
    text->setActive(false);
    return text;
}

kestle::GameObject* makeBillModel(kestle::GameObject* parent) {
    auto* bill = kestle::GameObject::create("Money", parent);
    auto* b = bill->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
    auto* box = bill->addComponent<kestle::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({0.0045f, 0.0012f, 0.009f});
    bill->setActive(false);
    return bill;
}

struct World {
    kestle::Engine engine;
    stageBase* stage = nullptr;
    playerHoleRealScript* hole = nullptr;
    MoneyMachineScript* machine = nullptr;
    kestle::GameObject* view = nullptr;

    World() {
        kestle::Log::setConsole(false);
        QKEventDispatcher::reset();
        Pool::reset();
        db::_allDbs = CfgLoader::decode(R"({"hole_speed_db": {"0": {"id": "0", "speed": 10}},
            "hole_capacity_db": {"0": {"id": "0", "capacity": 100000}},
            "stage_view_db": {"1": {"id": "1", "mode": 0, "currModeStageRealId": "1", "openYear": 2020, "openMonth": 1, "openDay": 1}},
            "hole_scale_db": {"0": {"id": "0", "scale": 1, "cameraY": 14, "cameraZ": -10, "physicsGravity": -88}}})").tables;
        mgrGame::resetStatics();
        mgrGame::usingModeId = 0;
        gameplay::setupPhysicsLayers();

        auto* root = kestle::GameObject::create("stage01");
        auto* holeRoot = kestle::GameObject::create("playerHole", root);
        auto* holeObj = kestle::GameObject::create("hole", root);
        auto h = std::make_shared<playerHoleRealScript>();
        holeObj->addComponent(h);
        hole = h.get();
        auto role = std::make_shared<playerHoleScript>();
        role->holeSceneObject = kestle::Handle<kestle::GameObject>(holeObj);
        holeRoot->addComponent(role);
        stage = root->addComponent<stage01>();
        stage->moneyAddTextObject = kestle::Handle<kestle::GameObject>(makeTextModel(root));
        stage->moneyObject = kestle::Handle<kestle::GameObject>(makeBillModel(root));

        view = kestle::GameObject::create("view");
        stage->currStageViewObject = kestle::Handle<kestle::GameObject>(view);
        auto* machineRoot = kestle::GameObject::create("MoneyMachine", view);
        machineRoot->transform().setLocalScale(glm::vec3(100));
        for (const char* n : {"AnimPoint0", "AnimPoint1", "GridStartPoint", "Glass"}) kestle::GameObject::create(n, machineRoot);
        machine = kestle::GameObject::create("machine", machineRoot)->addComponent<MoneyMachineScript>();
        machine->stageRef = kestle::Handle<stageBase>(stage);
        engine.step(kFrame);
    }

    EatableObjectScript* swallowed(int type) {
        auto* o = kestle::GameObject::create("eaten", view);
        auto* e = o->addComponent<EatableObjectScript>();
        e->iEatType = type;
        e->colorType = type % 5;
        e->bEated = true;
        o->setActive(false);
        return e;
    }

    void frame() {
        engine.step(kFrame);
        QKEventDispatcher::Update();
    }
};

void BM_SwallowBurstWithPayAndTexts(benchmark::State& state) {
    World w;
    mgrGame::usingModeId = 11;
    // The hole takes its floating texts from the pool, which the stage's model fills.
    for (int i = 0; i < 40; ++i) {
        auto* t = kestle::instantiate(*w.stage->moneyAddTextObject.get(), nullptr, false);
        Pool::Inst().putByKey("moneyAddText", std::static_pointer_cast<kestle::GameObject>(t->shared_from_this()));
    }
    std::vector<EatableObjectScript*> objects;
    for (int i = 0; i < 30; ++i) objects.push_back(w.swallowed(1 + i % 3));
    int64_t swallows = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            if (f % 2 == 0) {
                QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", objects[static_cast<size_t>(f / 2)]);
                ++swallows;
            }
            w.frame();
        }
        w.hole->eatedObjectList.clear();
        w.hole->fishBossEateObject.clear();
    }
    state.counters["swallows/s"] = benchmark::Counter(static_cast<double>(swallows), benchmark::Counter::kIsRate);
    state.counters["pooled texts"] = static_cast<double>(Pool::Inst().countByKey("moneyAddText"));
    state.SetLabel("one second of play: 60 frames, 30 swallows paid in mode 11 with texts");
}
BENCHMARK(BM_SwallowBurstWithPayAndTexts)->Unit(benchmark::kMillisecond);

void BM_Sell200AndCollectTheBills(benchmark::State& state) {
    World w;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 200; ++i) w.hole->eatedObjectList.emplace_back(w.swallowed(1 + i % 3));
        state.ResumeTiming();
        w.machine->bHitRole = true;
        while (!w.hole->eatedObjectList.empty()) {
            w.frame();
            ++frames;
        }
        w.machine->bHitRole = false;
        for (int i = 0; i < 60; ++i) w.frame(); // the last jumps and slides end
        frames += 60;
        for (auto& h : w.machine->listMoney)
            if (auto* bill = h.get()) {
                bill->bHiting = true;
                bill->transform().setPosition({0, -5, 0});
            }
        for (int i = 0; i < 40; ++i) w.frame(); // paid; the texts rise and go back
        frames += 40;
    }
    state.counters["frames/sale"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["grid slots"] = static_cast<double>(w.machine->listMoney.size());
    state.SetLabel("200 objects sold, 200 bills printed, collected and paid");
}
BENCHMARK(BM_Sell200AndCollectTheBills)->Unit(benchmark::kMillisecond);

} // namespace
