// The bag read that every screen makes: getItemAmount with regeneration brought up to
// date first, over a bag of a few hundred items with a dozen regenerating ones.
#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Log.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string config(int items, int regenerating) {
    std::string items_db, auto_db;
    for (int i = 1; i <= items; ++i) {
        std::string id = std::to_string(i);
        items_db += (i > 1 ? "," : "") + ("\"" + id + "\":{\"id\":\"" + id + "\",\"initCount\":1}");
    }
    for (int i = 1; i <= regenerating; ++i) {
        std::string id = std::to_string(i * 7);
        auto_db += (i > 1 ? "," : "") + ("\"" + id + "\":{\"itemId\":\"" + id +
                                           "\",\"maxAmount\":1000000,\"increaseCount\":1,\"increaseDelta\":60}");
    }
    return "{\"item_db\":{" + items_db + "},\"auto_increase_db\":{" + auto_db + "}}";
}

struct World {
    World() {
        kestle::Log::setConsole(false);
        kestle::Clock::setFixedUnixSeconds(1773144000);
        db::_allDbs = CfgLoader::decode(config(300, 12)).tables;
        FileRecord::resetRecord(); // in memory only: the write tick is not started
        bag.onCreated();
        regen.onCreated();
        bag.onBegin();
        regen.onBegin();
    }
    ~World() {
        db::reset();
        FileRecord::reset();
        kestle::Clock::useSystem();
    }
    mItem bag;
    mAutoIncreaseItem regen;
};

// A regenerating item read within its step: the refresh finds nothing to add.
void BM_GetItemAmountRegenerating(benchmark::State& state) {
    World w;
    for (auto _ : state) benchmark::DoNotOptimize(w.bag.getItemAmount("14"));
}
BENCHMARK(BM_GetItemAmountRegenerating);

// A regenerating item read after each step: every read adds one and saves.
void BM_GetItemAmountRefilling(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        kestle::Clock::advance(std::chrono::seconds(60));
        benchmark::DoNotOptimize(w.bag.getItemAmount("14"));
    }
}
BENCHMARK(BM_GetItemAmountRefilling);

void BM_GetItemAmountPlain(benchmark::State& state) {
    World w;
    for (auto _ : state) benchmark::DoNotOptimize(w.bag.getItemAmount("150"));
}
BENCHMARK(BM_GetItemAmountPlain);

} // namespace
