// Message bus throughput: posting 10,000 messages and delivering them in one pump to
// a few listeners, and immediate delivery.
#include <benchmark/benchmark.h>

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"

namespace {

struct Listener : IEventListener {
    bool isListenerValid() override { return true; }
};

void BM_PostAndPump10000(benchmark::State& state) {
    QKEventDispatcher::reset();
    Listener a, b, c;
    int64_t sum = 0;
    // The pointer form of any_cast yields null unless the payload is exactly an int, so messages
    // posted under this key must carry an int, as the loop's i does.
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, &a, [&](const std::any& d) { sum += *std::any_cast<int>(&d); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, &b, [&](const std::any&) { ++sum; });
    QKEventDispatcher::RegisterEvent(BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, &c, [&](const std::any&) { ++sum; });
    for (auto _ : state) {
        // Three of four messages take ITEM_CHANGE, which has two handlers: 7,500 × 2 + 2,500 × 1
        // makes 17,500 handler calls for 10,000 posts.
        for (int i = 0; i < 10000; ++i)
            QKEventDispatcher::DispatchEvent(i % 4 ? BASE_MSG::ITEM_CHANGE : BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, i);
        QKEventDispatcher::Update();
    }
    benchmark::DoNotOptimize(sum);
    // Items are messages posted, not handler calls.
    state.SetItemsProcessed(state.iterations() * 10000);
    // The handlers capture sum by reference, so the bus is reset while it and the listeners still
    // exist.
    QKEventDispatcher::reset();
}
BENCHMARK(BM_PostAndPump10000);

void BM_DispatchImmediate(benchmark::State& state) {
    QKEventDispatcher::reset();
    Listener a;
    int64_t n = 0;
    for (int i = 0; i < 8; ++i) QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, &a, [&](const std::any&) { ++n; });
    // No Update() here: the timing covers the immediate dispatch alone, per message rather than
    // per handler.
    for (auto _ : state) QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC);
    benchmark::DoNotOptimize(n);
    QKEventDispatcher::reset();
}
BENCHMARK(BM_DispatchImmediate);

} // namespace
