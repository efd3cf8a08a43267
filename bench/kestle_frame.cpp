// The engine frame with many behaviours, and template instantiation.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"

#include <benchmark/benchmark.h>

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
