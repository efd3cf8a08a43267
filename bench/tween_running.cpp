// 1,000 running tweens advanced per frame: plain float tweens, UI node tweens and
// looping sequences.
#include "platform/kestle/Engine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_Advance1000FloatTweens(benchmark::State& state) {
    kestle::Engine engine;
    tween::setCapacity(1000);
    // Sized once and never grown, because the tween lambdas keep references to its elements.
    std::vector<float> values(1000);
    for (auto& v : values)
        tween::to<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)->setLoops(-1, tween::LoopType::Yoyo);
    // The manager is advanced directly instead of through engine.step, so other engine work stays
    // out of the figure.
    for (auto _ : state) tween::Manager::inst().advance(1.0f / 60);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * 1000);
    // The tweens must go before values is destroyed on return, since their lambdas still refer to
    // it.
    tween::Manager::inst().killAll();
}
BENCHMARK(BM_Advance1000FloatTweens);

void BM_Advance1000NodeTweens(benchmark::State& state) {
    kestle::Engine engine;
    std::vector<std::shared_ptr<wexa::Image>> nodes;
    for (int i = 0; i < 1000; ++i) {
        // The vector owns the images. When it grows only the pointers move, so an image already
        // handed to a tween stays where it is.
        nodes.push_back(std::make_shared<wexa::Image>());
        wexa::Tween::move(*nodes.back(), {100, 100}, 2)->setLoops(-1, tween::LoopType::Yoyo);
    }
    for (auto _ : state) tween::Manager::inst().advance(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    tween::Manager::inst().killAll();
}
BENCHMARK(BM_Advance1000NodeTweens);

void BM_Advance250PulseSequences(benchmark::State& state) {
    // Each sequence holds three tweens and an interval, as the attention pulses do:
    // 250 sequences drive 750 tweens.
    kestle::Engine engine;
    std::vector<float> scale(250, 1.0f);
    for (auto& s : scale) {
        auto seq = tween::sequence();
        auto get = [&s] { return s; };
        auto set = [&s](float x) { s = x; };
        // The steps play one after another: 0.3 + 0.6 + 0.3 s of movement, then 3 s of rest, 4.2 s
        // or about 252 frames a loop. Only some 72 of those frames change the value, so the mean
        // time covers both busy and idle frames. The last tween ends at 1.0, the starting value,
        // so a loop restarts without a jump.
        seq->append(tween::to<float>(get, set, 1.1f, 0.3f)->setEase(tween::Ease::Linear))
            ->append(tween::to<float>(get, set, 0.9f, 0.6f)->setEase(tween::Ease::Linear))
            ->append(tween::to<float>(get, set, 1.0f, 0.3f)->setEase(tween::Ease::Linear))
            ->appendInterval(3);
        seq->setLoops(-1);
    }
    for (auto _ : state) tween::Manager::inst().advance(1.0f / 60);
    // Items here are sequences, not their 750 tweens, so the rate does not compare directly with
    // the two benchmarks above.
    state.SetItemsProcessed(state.iterations() * 250);
    tween::Manager::inst().killAll();
}
BENCHMARK(BM_Advance250PulseSequences);

} // namespace
