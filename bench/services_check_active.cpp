// mgrAdv::checkActive over a table of 120 ad points: a video point through the ratio
// draw, an interstitial found in a full switch list, a grid banner, and a refusal.
// Screens call it for every ad button they show, so it runs many times per second.
#include "services/adv/mgrAdv.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// Runs its body once per process, although the library may call each benchmark function several
// times. The four benchmarks therefore share the tables, the counters and one random sequence, and
// nothing is put back between them.
void setUpTables() {
    static bool done = false;
    if (done) return;
    done = true;
    kestle::Log::setEnabled(false); // refusals write a log line each
    nlohmann::json adv = nlohmann::json::object();
    for (int i = 0; i < 40; ++i) {
        const std::string v = "video_" + std::to_string(i), s = "inter_" + std::to_string(i),
                          b = "grid_" + std::to_string(i);
        // The remainder keeps each index inside the 23-entry lists filled below: video_25 gets
        // index 2, and the measured video_7 gets index 7, where the ratio is 50.
        adv[v] = {{"advName", v},          {"advId", "u" + v},      {"advType", "video"},
                  {"defaultRate", 100},    {"copKey", "ad_video_ratios"}, {"copIndex", i % 23},
                  {"copCdKey", "ad_video_cds"}, {"copCdIndex", i % 23}, {"copCountKey", "ad_video_counts"},
                  {"copCountIndex", i % 23}, {"tag", "t" + v}};
        // Indexes run from 60 to 79, near the end of the 82-entry lists. The measured inter_19
        // gets 60 + 19 = 79.
        adv[s] = {{"advName", s}, {"advId", "u" + s}, {"advType", "interstitial"}, {"defaultRate", 100},
                  {"copKey", "ad_interstitial_ratios"}, {"copIndex", 60 + i % 20}};
        // Nine grid ratios are set below, so i % 9 stays in range; grid_4 uses index 4, with ratio
        // 70.
        adv[b] = {{"advName", b}, {"advId", "u" + b}, {"advType", "banner"}, {"bGridAd", true},
                  {"defaultRate", 100}, {"copKey", "ad_grid_ratios"}, {"copIndex", i % 9}};
    }
    // The rows pass through the loader as JSON text, so the benchmark reads tables built by the
    // game's own decoder.
    auto result = CfgLoader::decode(nlohmann::json{{"adv_db", adv}}.dump());
    db::_allDbs = result.tables;

    db::cop_db::ad_video_ratios = std::vector<int32_t>(23, 50);
    db::cop_db::ad_video_counts = std::vector<int32_t>(23, 0);
    db::cop_db::ad_interstitial_switchs.clear();
    for (int slot = 1; slot <= 82; ++slot) db::cop_db::ad_interstitial_switchs.push_back(slot);
    db::cop_db::ad_interstitial_ratios = std::vector<int32_t>(82, 100);
    db::cop_db::ad_grid_ratios = std::vector<int32_t>(9, 70);
    // Reset comes before advCnf and advData are filled, so that it cannot clear what the next
    // lines set.
    mgrAdv::reset();
    mgrAdv::advCnf = {{"video", {}}, {"interstitial", {}}, {"banner", {}}, {"url", {}}, {"embedded", {}}};
    mgrAdv::hotfixCop();
    // Gives the measured video point an entry of its own before the first check.
    mgrAdv::advData["video_7"] = 3;
    // A fixed seed gives the ratio draws the same sequence in every run, which keeps timings
    // comparable.
    kestle::Random::seed(1);
}

void BM_CheckActiveVideo(benchmark::State& state) {
    setUpTables();
    for (auto _ : state) benchmark::DoNotOptimize(mgrAdv::checkActive("video_7"));
}
BENCHMARK(BM_CheckActiveVideo);

// Index 79 makes this the slow end of a search through the switch list, unlike a slot near the
// front.
void BM_CheckActiveInterstitialLateSlot(benchmark::State& state) {
    setUpTables();
    for (auto _ : state) benchmark::DoNotOptimize(mgrAdv::checkActive("inter_19"));
}
BENCHMARK(BM_CheckActiveInterstitialLateSlot);

void BM_CheckActiveGridBanner(benchmark::State& state) {
    setUpTables();
    for (auto _ : state) benchmark::DoNotOptimize(mgrAdv::checkActive("grid_4"));
}
BENCHMARK(BM_CheckActiveGridBanner);

// The name matches none of the 120 rows, so this times the refusal of an unknown point.
void BM_CheckActiveUnknownPoint(benchmark::State& state) {
    setUpTables();
    for (auto _ : state) benchmark::DoNotOptimize(mgrAdv::checkActive("no_such_point"));
}
BENCHMARK(BM_CheckActiveUnknownPoint);

} // namespace
