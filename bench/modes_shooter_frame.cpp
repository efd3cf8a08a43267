// A frame of the shooter mode (31) at its steady state: the first shooter view as the
// game loads it (its rings of targets, monsters and decorations, the unit and bullet
// templates, the money sign), with 16 units of mixed levels firing at the auto-press gap
// (the stick held), bullets flying, hitting, paying and showing their money sign, and
// being recycled. The targets are given numbers no run can shoot down, so the stage
// never ends. One iteration is one frame of 1/60 s. Goals: under 1 ms a frame on one
// core; no allocation per bullet once the pools are warm.
//
// The pools (bullets per level, money signs, the spare glyphs of each number) grow for as
// long as the run meets a new peak of bullets or signs in flight or a number with more of
// one digit than before, so some frames still make an object long after the start.
// "allocs/bullet" counts every allocation; "steady_allocs/bullet" only those of the frames
// in which no pool grew ("growth_frames" counts the others).
#include "gameplay/numbers/CustomNumberScript.h"
#include "gameplay/numbers/MoneyNumberScript.h"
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

#include <algorithm>
#include <array>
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

// What the view's pools have made so far: bullets (pooled per unit level), money signs,
// and the glyph copies that each target's and each sign's number keeps for reuse. Fixed
// storage, so keeping count allocates nothing.
class PoolCensus {
public:
    explicit PoolCensus(ShooterLevelViewScript& view) : view_(view) { grew(); }

    // True when any of them grew since the last call.
    bool grew() {
        bool grew = false;
        if (auto* effects = view_.rootShootEffObject.get())
            for (int i = 0; i < effects->childCount(); ++i) {
                kestle::GameObject* sign = effects->child(i);
                auto* money = sign->getComponent<MoneyNumberScript>();
                if (!money || known(sign) || signCount_ == signs_.size()) continue;
                signs_[signCount_] = kestle::Handle<kestle::GameObject>(sign);
                signNumbers_[signCount_] = money->numberScript;
                ++signCount_;
                grew = true;
            }
        long glyphs = 0;
        for (size_t i = 0; i < signCount_; ++i)
            if (auto* number = signNumbers_[i].get()) glyphs += glyphsOf(*number);
        for (auto* list : {&view_.listScriptShooterableObject, &view_.listScriptGenedDecoObject})
            for (auto& t : *list)
                if (auto* target = t.get())
                    if (auto* number = target->scriptNumber.get()) glyphs += glyphsOf(*number);
        const size_t bullets = view_.bulletScriptList.size() + view_.poolBulletScriptList.size() +
                               view_.needRemoveBulletScriptList.size();
        grew = grew || glyphs > glyphs_ || bullets > bullets_;
        glyphs_ = std::max(glyphs_, glyphs);
        bullets_ = std::max(bullets_, bullets);
        return grew;
    }

private:
    bool known(const kestle::GameObject* sign) const {
        for (size_t i = 0; i < signCount_; ++i)
            if (signs_[i].get() == sign) return true;
        return false;
    }
    static long glyphsOf(const CustomNumberScript& number) {
        long n = 0;
        for (const char* part : {"showNumber", "spareNumber"})
            if (auto* root = number.gameObject().findChild(part)) n += root->childCount();
        return n;
    }

    ShooterLevelViewScript& view_;
    std::array<kestle::Handle<kestle::GameObject>, 512> signs_;
    std::array<kestle::Handle<CustomNumberScript>, 512> signNumbers_;
    size_t signCount_ = 0;
    long glyphs_ = 0;
    size_t bullets_ = 0;
};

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
    for (int i = 0; i < 3600; ++i) frame(); // a minute: the bullet and sign pools fill

    PoolCensus census(*view);

    long fired = 0, steadyFired = 0, steadyAllocs = 0, growthFrames = 0;
    const long allocs0 = gAllocations.load();
    bench_goal::CpuTimer cpu;
    for (auto _ : state) {
        // A unit whose wait is over fires in this frame.
        long firing = 0;
        if (started)
            for (const auto& u : view->scriptShooterList)
                if (u && u->nextBulletLeftTime <= 0) ++firing;
        const long before = gAllocations.load(std::memory_order_relaxed);
        frame();
        const long made = gAllocations.load(std::memory_order_relaxed) - before;
        fired += firing;
        if (census.grew()) {
            ++growthFrames;
        } else {
            steadyFired += firing;
            steadyAllocs += made;
        }
    }
    const double seconds = cpu.seconds();
    const long allocs = gAllocations.load() - allocs0;
    bench_goal::report(state, seconds, static_cast<double>(state.iterations()), 1000.0);
    state.counters["signs_pooled"] = static_cast<double>(Pool::Inst().countByKey("moneyNumberText"));
    state.counters["units"] = static_cast<double>(view->scriptShooterList.size());
    state.counters["bullets/frame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["allocs/bullet"] = fired ? static_cast<double>(allocs) / static_cast<double>(fired) : 0.0;
    state.counters["steady_allocs/bullet"] =
        steadyFired ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFired) : 0.0;
    state.counters["growth_frames"] = static_cast<double>(growthFrames);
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
