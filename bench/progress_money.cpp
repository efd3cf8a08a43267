// Money arithmetic: normalisation, addition across units, comparison and stage prices.
#include "progress/mgrGameMoney.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AdaptItemMoneyPrice(benchmark::State& state) {
    float p = 1234.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgrGameMoney::adaptItemMoneyPrice(p, "T"));
        // The changing price gives each pass a new input to normalise; once p reaches 16777216,
        // adding 1 no longer changes a float and the input stays constant.
        p += 1.0f;
    }
}
BENCHMARK(BM_AdaptItemMoneyPrice);

void BM_AddAcrossUnits(benchmark::State& state) {
    ItemMoney total{1.5f, "M"};
    const ItemMoney bill{2.25f, "K"};
    for (auto _ : state) {
        // The sum is fed back in, so each addition waits for the previous result and the total
        // keeps its growth between passes.
        total = mgrGameMoney::addItemMoneyPrice(total, bill);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AddAcrossUnits);

void BM_SubtractAndCompare(benchmark::State& state) {
    ItemMoney wallet{999.0f, "AC"};
    const ItemMoney price{15.625f, "ZZ"};
    for (auto _ : state) {
        // A pass that finds the wallet not bigger than the price only compares and refills, so the
        // subtraction never runs on a wallet that failed the check.
        if (mgrGameMoney::isFirstItemMoneyBigger(wallet, price)) wallet = mgrGameMoney::subItemMoneyPrice(wallet, price);
        else wallet = ItemMoney{999.0f, "AC"};
        benchmark::DoNotOptimize(wallet);
    }
}
BENCHMARK(BM_SubtractAndCompare);

// The upgrade price of a late stage: one normalisation per x5 step.
void BM_StagePrice(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(mgrGameMoney::getItemMoneyPriceByStageAndItemType(stage, 3, 1));
}
// Each argument becomes the stage of a separate run, so the three times show how the cost grows
// with the stage.
BENCHMARK(BM_StagePrice)->Arg(10)->Arg(200)->Arg(2000);

} // namespace
