// The army units' search: 30 units each asking overlapSphere (the buffer form) every
// physics step, against 300 unit colliders on two layers. Reports the time of one
// step's 30 queries and the heap allocations per query (counted by wrapping malloc,
// which Bullet and operator new both go through); the goal is none.
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>

extern "C" void* __libc_malloc(size_t);
namespace {
std::atomic<long> g_mallocs{0};
}
extern "C" void* malloc(size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}

namespace {

void BM_ArmyOverlapSphere(benchmark::State& state) {
    kestle::Log::setConsole(false);
    kestle::Engine engine;
    kestle::LayerMask::setLayerName(10, "Soldiers");
    kestle::LayerMask::setLayerName(11, "Enemies");
    std::vector<glm::vec3> units;
    for (int i = 0; i < 300; ++i) {
        auto* o = kestle::GameObject::create("unit" + std::to_string(i));
        float a = 0.37f * i, r = 2.0f + 0.05f * i;
        o->transform().setPosition({r * std::cos(a), 0, r * std::sin(a)});
        o->setLayer(i % 2 ? 11 : 10);
        if (i % 3) {
            auto* c = o->addComponent<kestle::CapsuleCollider>();
            c->setRadius(0.4f);
            c->setHeight(1.8f);
        } else {
            o->addComponent<kestle::BoxCollider>()->setSize({0.8f, 1.8f, 0.8f});
        }
        if (i < 30) units.push_back(o->transform().position());
    }
    engine.step(0.02f);
    const uint32_t enemies = kestle::LayerMask::getMask({"Enemies"});
    std::array<kestle::Collider*, 32> found{};
    long hits = 0;
    // Warm-up: first use may size the query stack.
    for (auto& u : units) hits += kestle::Physics::overlapSphere(u, 3.0f, found, enemies);
    // The counter must see allocations at all: the list form allocates its result.
    long probe = g_mallocs.load();
    benchmark::DoNotOptimize(kestle::Physics::overlapSphere(units[0], 3.0f, enemies));
    if (g_mallocs.load() == probe) state.SkipWithError("the malloc counter sees nothing");
    long before = g_mallocs.load();
    long queries = 0;
    for (auto _ : state) {
        for (auto& u : units) hits += kestle::Physics::overlapSphere(u, 3.0f, found, enemies);
        queries += static_cast<long>(units.size());
    }
    long allocs = g_mallocs.load() - before;
    benchmark::DoNotOptimize(hits);
    state.counters["allocs_per_query"] = queries ? static_cast<double>(allocs) / queries : 0;
    state.counters["hits_per_query"] = queries ? static_cast<double>(hits) / (queries + 30) : 0;
    if (allocs > 0) state.SkipWithError("overlapSphere into a buffer allocated");
    state.SetLabel("30 queries (one step) against 300 colliders");
}
BENCHMARK(BM_ArmyOverlapSphere)->Unit(benchmark::kMicrosecond);

} // namespace
