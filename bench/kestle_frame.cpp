// The engine frame with many behaviours, the engine's share of a swallow, and template
// instantiation.
#include "bench/BenchGoal.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
struct Mover : kestle::Behaviour {
    float speed = 1;
    void onFrame() override { transform().translate({speed * kestle::Time::deltaTime(), 0, 0}); }
};
KESTLE_COMPONENT(Mover) { c.field("speed", &Mover::speed); }

struct Idle : kestle::Behaviour {}; // no hooks: costs nothing per frame

kestle::Routine ticking(int* n) {
    for (;;) {
        co_await kestle::nextFrame();
        ++*n;
    }
}

// One frame with `range(0)` moving objects, as many idle ones and a routine each.
void BM_FrameWithBehaviours(benchmark::State& state) {
    kestle::Log::setConsole(false);
    kestle::Engine engine;
    int ticks = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = kestle::GameObject::create("o" + std::to_string(i));
        auto* m = o->addComponent<Mover>();
        o->addComponent<Idle>();
        m->startRoutine(ticking(&ticks));
    }
    engine.step(1.0f / 60.0f);
    for (auto _ : state) engine.step(1.0f / 60.0f);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(100)->Arg(1000)->Arg(10000);

// The engine's share of a swallow: a frame in which one of `range(0)` objects with
// behaviours goes (destroyed, as a swallowed object and its helpers go) beside a frame in
// which none does, alternately. "swallow_us" is what the going adds to its frame (CPU);
// goal: a small part of a swallow's 20 us road.
void BM_FrameWithASwallow(benchmark::State& state) {
    kestle::Log::setConsole(false);
    kestle::Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<kestle::GameObject*> live;
    auto refill = [&] {
        while (static_cast<int>(live.size()) < n) {
            auto* o = kestle::GameObject::create("o");
            o->addComponent<Mover>();
            o->addComponent<Idle>();
            live.push_back(o);
        }
        engine.step(1.0f / 60.0f);
        engine.step(1.0f / 60.0f);
    };
    refill();
    double plain = 0, swallow = 0;
    for (auto _ : state) {
        if (static_cast<int>(live.size()) < n / 2) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        double t0 = bench_goal::threadCpuSeconds();
        engine.step(1.0f / 60.0f);
        double t1 = bench_goal::threadCpuSeconds();
        kestle::destroy(live.back());
        live.pop_back();
        engine.step(1.0f / 60.0f);
        double t2 = bench_goal::threadCpuSeconds();
        plain += t1 - t0;
        swallow += t2 - t1;
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["frame_us"] = plain / iters * 1e6;
    bench_goal::report(state, swallow - plain, iters, 20.0, "swallow_us");
}
BENCHMARK(BM_FrameWithASwallow)->Arg(1000)->Arg(10000);

// Instantiating a 1 + 20 object template with a component each, and destroying it.
void BM_InstantiateTemplate(benchmark::State& state) {
    kestle::Log::setConsole(false);
    kestle::Engine engine;
    kestle::Json children = kestle::Json::array();
    for (int i = 0; i < 20; ++i)
        children.push_back({{"name", "c" + std::to_string(i)}, {"components", {{{"type", "Mover"}, {"fields", {{"speed", i}}}}}}});
    kestle::Json doc = {{"name", "root"}, {"children", children}};
    auto t = kestle::Template::fromJson(doc, "bench");
    for (auto _ : state) {
        auto* o = t->instantiate();
        kestle::destroy(o);
        engine.step(0);
    }
}
BENCHMARK(BM_InstantiateTemplate);
} // namespace
