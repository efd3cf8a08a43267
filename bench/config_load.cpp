// Loading the whole configuration document into the tables, beside a plain JSON parse
// of the same text. BM_DecodeVsPlainParse reports the cost of our load as a ratio to
// the plain parse ("ratio"; 1.0 would mean mapping the rows costs nothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/config/CfgLoader.h"

namespace {

const std::string& documentText() {
    static const std::string text = [] {
        // HOLE_ASSETS points at assets/ when set; otherwise the tree this file sits in.
        const char* env = std::getenv("HOLE_ASSETS");
        std::filesystem::path assets = env ? std::filesystem::path(env)
                                           : std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
        std::ifstream in(assets / "Game" / "cfg" / "allCfgDb.json", std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    return text;
}

void BM_PlainParse(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_DecodeDocument(benchmark::State& state) {
    const std::string& text = documentText();
    for (auto _ : state) benchmark::DoNotOptimize(CfgLoader::decode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeDocument)->Unit(benchmark::kMillisecond);

void BM_DecodeVsPlainParse(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    const std::string& text = documentText();
    clock::duration plain{}, decode{};
    for (auto _ : state) {
        auto t0 = clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        auto t1 = clock::now();
        benchmark::DoNotOptimize(CfgLoader::decode(text));
        auto t2 = clock::now();
        plain += t1 - t0;
        decode += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(decode).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(BM_DecodeVsPlainParse)->Unit(benchmark::kMillisecond);

} // namespace
