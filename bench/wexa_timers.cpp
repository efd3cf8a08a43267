// The UI timer service with 1,000 entries: one frame's advance, and the add/remove
// churn of timers that restart themselves.
#include "platform/wexa/Timers.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TimersAdvance1000(benchmark::State& state) {
    wexa::Timers timers;
    int fired = 0;
    for (int i = 0; i < 1000; ++i)
        // Mixed intervals: some fire every frame, most wait.
        timers.add(0.001f + (i % 50) * 0.02f, 0, [&fired](const std::any&) { ++fired; });
    for (auto _ : state) timers.advance(1.0f / 60);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TimersAdvance1000);

void BM_TimersReAdd1000(benchmark::State& state) {
    wexa::Timers timers;
    std::vector<wexa::Timers::Id> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back(timers.add(1.0f, 0, [](const std::any&) {}));
    timers.advance(0.016f);
    std::size_t k = 0;
    for (auto _ : state) {
        wexa::Timers::Id id = ids[k++ % ids.size()];
        timers.remove(id);
        timers.add(id, 1.0f, 0, [](const std::any&) {});
        benchmark::DoNotOptimize(timers.exists(id));
    }
}
BENCHMARK(BM_TimersReAdd1000);

} // namespace
