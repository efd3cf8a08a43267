// A frame of the shooter mode (31) at its steady state: the first shooter view as the
// game loads it (its rings of targets, monsters and decorations, the unit and bullet
// templates, the money sign), with 16 units of mixed levels firing at the auto-press gap
// (the stick held), bullets flying, hitting, paying and showing their money sign, and
// being recycled. The targets are given numbers no run can shoot down, so the stage
// never ends. One iteration is one frame of 1/60 s. Goals: under 1 ms a frame on one
// core; no allocation per bullet once the pools are warm ("allocs/bullet").
#include "modes/shooter/ShootableObjectScript.h"
#include "modes/shooter/ShooterLevelViewScript.h"
#include "modes/shooter/ShooterPlayerScript.h"

#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "progress/mgrGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"

#include "bench/BenchGoal.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace {
std::atomic<long> gAllocations{0};
} // namespace

// Every allocation of the process is counted; the figure is read around the timed frames.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kUnits = 16;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void run(benchmark::State& state, bool started) {
    kestle::Log::setConsole(false);
    kestle::Application::setAssetsPath(HOLE_SOURCE_DIR "/assets");
    kestle::Engine engine;
    QKEventDispatcher::reset();
    JoyStick::reset();
    db::_allDbs = CfgLoader::decode(readFile(HOLE_SOURCE_DIR "/assets/Game/cfg/allCfgDb.json")).tables;
    mgrGame::resetStatics();
    mgrGame::usingModeId = 31;
    gameplay::setupPhysicsLayers();

    std::string error;
    auto tpl = kestle::Template::load("Assets/Game/res/stage/CoinShoot_stage1", &error);
    kestle::GameObject* viewObj = tpl ? tpl->instantiate() : nullptr;
    auto* view = viewObj ? viewObj->getComponentInChildren<ShooterLevelViewScript>(true) : nullptr;
    if (!view) {
        state.SkipWithError(("the shooter view did not load: " + error).c_str());
        return;
    }
    engine.step(kFrame); // the view starts: its first unit
    view->initStage();
    for (auto* list : {&view->listScriptShooterableObject, &view->listScriptGenedDecoObject})
        for (auto& t : *list)
            if (auto* target = t.get()) target->setNumber(1 << 30);
    // Sixteen units: bought, then merged into a mix of levels and bought up again.
    while (view->canAddShooter()) view->addShooter(0, false, false);
    for (int i = 0; i < 6; ++i) view->mergeShooter(false);
    while (view->canAddShooter()) view->addShooter(0, false, false);
    mgrGame::bShootCoinStartedCurrStage = started;
    JoyStick::activeDir = true; // the stick held: auto-press

    auto frame = [&] {
        engine.step(kFrame);
        QKEventDispatcher::Update();
    };
    for (int i = 0; i < 600; ++i) frame(); // ten seconds: the bullet and sign pools fill

    long fired = 0;
    const long allocs0 = gAllocations.load();
    bench_goal::CpuTimer cpu;
    for (auto _ : state) {
        // A unit whose wait is over fires in this frame.
        if (started)
            for (const auto& u : view->scriptShooterList)
                if (u && u->nextBulletLeftTime <= 0) ++fired;
        frame();
    }
    const double seconds = cpu.seconds();
    const long allocs = gAllocations.load() - allocs0;
    bench_goal::report(state, seconds, static_cast<double>(state.iterations()), 1000.0);
    state.counters["signs_pooled"] = static_cast<double>(Pool::Inst().countByKey("moneyNumberText"));
    state.counters["units"] = static_cast<double>(view->scriptShooterList.size());
    state.counters["bullets/frame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["allocs/bullet"] = fired ? static_cast<double>(allocs) / static_cast<double>(fired) : 0.0;
    kestle::destroy(viewObj);
    engine.step(kFrame);
}
void BM_ShooterFrame16Units(benchmark::State& state) {
    run(state, true);
    state.SetLabel("16 units firing at the auto-press gap");
}
BENCHMARK(BM_ShooterFrame16Units)->Unit(benchmark::kMicrosecond);

// The same view before the first touch: the rings stand, nothing fires. Its allocations
// a frame are the engine's own, to set against the firing frame's.
void BM_ShooterFrameNotStarted(benchmark::State& state) {
    run(state, false);
    state.SetLabel("16 units, stage not started");
}
BENCHMARK(BM_ShooterFrameNotStarted)->Unit(benchmark::kMicrosecond);

} // namespace
