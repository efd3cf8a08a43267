// A frame of the walker-field modes played by their own level views: the small-man view
// (mode 18) with its 185 men (the ring, the field and the court) and the flying-saucer
// view (mode 19) at its top-up to 180 men, both spawned, started, walked and replaced by
// the views themselves (pool included) while the hole drives round by the joystick with
// its opening, eat check and wide flee ring. One iteration is one frame of 1/50 s: the
// physics step, the tweens, the views' timers and the message pump. Goal: under 2 ms a
// frame on one core.
#include "bench/BenchGoal.h"
#include "bench/BenchHole.h"

#include "modes/smallman/FieldRules.h"
#include "modes/smallman/SmallManLevelView2801Script.h"
#include "modes/ufo/UFOLevelView2901Script.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/stageBase.h"
#include "gameplay/walkers/EatableObjectScriptSmallMan.h"
#include "gameplay/walkers/EatableObjectScriptUFO.h"

#include "platform/kestle/Engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr float kStep = 1.0f / 50.0f;
constexpr int kLevels = 5;

const char* kTables = R"({"hole_speed_db": {"0": {"id": "0", "speed": 10}},
    "hole_scale_db": {"0": {"id": "0", "scale": 1, "cameraY": 14, "cameraZ": -10, "physicsGravity": -88}},
    "small_man_db": {"1": {"id": "1", "speed": 1.3, "exp": 2, "score": 10, "weight": 50},
                     "2": {"id": "2", "speed": 1.6, "exp": 4, "score": 20, "weight": 40},
                     "3": {"id": "3", "speed": 1.9, "exp": 6, "score": 30, "weight": 30},
                     "4": {"id": "4", "speed": 2.2, "exp": 8, "score": 40, "weight": 20},
                     "5": {"id": "5", "speed": 2.5, "exp": 10, "score": 50, "weight": 10}},
    "ufo_small_man_db": {"1": {"id": "1", "weight": 50, "highLevelWeight": 10},
                         "2": {"id": "2", "weight": 30, "highLevelWeight": 30},
                         "3": {"id": "3", "weight": 20, "highLevelWeight": 60}}})";

kestle::GameObject* point(kestle::GameObject* parent, const std::string& name, glm::vec3 at) {
    auto* o = kestle::GameObject::create(name, parent);
    o->transform().setPosition(at);
    return o;
}

template <class View, class Man>
struct Field {
    kestle::Engine engine;
    View* view = nullptr;
    float angle = 0;

    explicit Field(int mode) {
        bench_hole::resetState(kTables, mode);
        const auto h = bench_hole::makeHole();
        bench_hole::trigger(h.hole, "opening", gameplay::kLayerHoleHitEatCheckSmallMan, 0.9f);
        bench_hole::trigger(h.hole, "EatCheck", gameplay::kLayerHoleHitEatCheck, 1.2f);
        bench_hole::trigger(h.hole, "fleeRing", gameplay::kLayerHoleHitSmallManEatCheck, 4.0f);
        bench_hole::finishHole(h);
        auto* stage = h.stageRoot->addComponent<stage01>();

        // The view as its template describes it: start points, court points, field
        // corners, holders and one walker template per level.
        auto* obj = kestle::GameObject::create(mode == 18 ? "XiaoRen_stage1" : "UFO_stage1", h.stageRoot);
        auto* templates = kestle::GameObject::create("templates", obj);
        templates->setActive(false);
        auto* lb = point(obj, "areaLeftBottom", {-30, 0, -30});
        auto* rt = point(obj, "areaRightTop", {30, 0, 30});
        view = obj->addComponent<View>();
        for (int i = 0; i < 6; ++i)
            view->holeBornHolderList.emplace_back(point(obj, "holeBorn" + std::to_string(i), {float(i * 4 - 10), 0, -20}));
        for (int i = 0; i < 5; ++i)
            view->level5ManBornHolderList.emplace_back(point(obj, "court" + std::to_string(i), {float(i * 12 - 24), 0, 25}));
        view->smallManHolder = kestle::Handle<kestle::GameObject>(kestle::GameObject::create("men", obj));
        view->smallManRoundHolder = kestle::Handle<kestle::GameObject>(kestle::GameObject::create("ring", obj));
        view->areaLeftBottomHolder = kestle::Handle<kestle::GameObject>(lb);
        view->areaRightTopHolder = kestle::Handle<kestle::GameObject>(rt);
        for (int level = 1; level <= kLevels; ++level) {
            auto* t = kestle::GameObject::create("man" + std::to_string(level), templates);
            bench_hole::walkerBody(t);
            auto* m = t->addComponent<Man>();
            m->bSmallMan = true;
            m->areaLeftBottomHolder = kestle::Handle<kestle::GameObject>(lb);
            m->areaRightTopHolder = kestle::Handle<kestle::GameObject>(rt);
            view->smallManTemplateList.emplace_back(t);
        }
        view->stageRef = kestle::Handle<stageBase>(stage);
        stage->currStageViewObject = kestle::Handle<kestle::GameObject>(obj);
        JoyStick::startDir({0, 0});
        engine.step(kStep);
        // The clock never runs out (its length is read at the view's start).
        if constexpr (std::is_same_v<View, SmallManLevelView2801Script>) view->maxTimeCount = 1 << 30;
        view->adaptHolePosAndCamera();
        for (int i = 0; i < 15; ++i) engine.step(kStep); // the 0.2 s spawn delay
        QKEventDispatcher::DispatchEvent(mode == 18 ? "MSG_SMALL_MAN_MODE_START" : "MSG_UFO_MODE_START");
        QKEventDispatcher::Update();
        if constexpr (std::is_same_v<View, UFOLevelView2901Script>) {
            // The top-up of a saucer grown to scale level 20, walking at once.
            view->initOtherSmallMan(field::ufoTopUpCount(20, view->smallManCount), true);
        }
    }

    void frame() {
        angle += 0.02f;
        JoyStick::moveDir({std::cos(angle) * 40, std::sin(angle) * 40}); // the hole drives round
        if constexpr (std::is_same_v<View, UFOLevelView2901Script>) {
            mgrGame::iEnergyUFO = 100; // the saucer keeps flying at its top-up
            mgrGame::iRunTimeUFO = 0;
        }
        engine.step(kStep);
        QKEventDispatcher::Update();
    }
};

template <class View, class Man>
void run(benchmark::State& state, int mode) {
    Field<View, Man> f(mode);
    const int startMen = f.view->liveManCount();
    bench_goal::CpuTimer cpu;
    for (auto _ : state) f.frame();
    bench_goal::report(state, cpu.seconds(), double(state.iterations()), 2000);
    state.counters["men_at_start"] = startMen;
    state.counters["men"] = f.view->liveManCount();
    state.counters["active"] = double(EatableActiveSet::size());
    auto* hole = f.view->stageRef.get() ? f.view->stageRef.get()->holeReal() : nullptr;
    state.counters["swallowed"] = hole ? double(hole->eatedObjectList.size()) : 0;
}

void BM_SmallManViewFrame(benchmark::State& state) {
    run<SmallManLevelView2801Script, EatableObjectScriptSmallMan>(state, 18);
    state.SetLabel("mode 18: 185 men by the view, hole moving");
}
BENCHMARK(BM_SmallManViewFrame)->Unit(benchmark::kMicrosecond);

void BM_UFOViewTopUpFrame(benchmark::State& state) {
    run<UFOLevelView2901Script, EatableObjectScriptUFO>(state, 19);
    state.SetLabel("mode 19: 180 men after the top-up, hole moving");
}
BENCHMARK(BM_UFOViewTopUpFrame)->Unit(benchmark::kMicrosecond);

} // namespace
