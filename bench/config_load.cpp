// Loading the whole configuration document into the tables, beside a plain JSON parse
// of the same text. BM_DecodeVsPlainParse reports the cost of our load as a ratio to
// the plain parse ("ratio", in CPU time; 1.0 would mean our load costs what a parse into
// a document does) and that ratio over its goal of 1.3 ("of_goal"), with the load's own
// time per document against the 8 ms it may take in a frame ("load_ms").
#include "bench/BenchGoal.h"

#include <benchmark/benchmark.h>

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
    const std::string& text = documentText();
    double plain = 0, decode = 0;
    for (auto _ : state) {
        const double t0 = bench_goal::threadCpuSeconds();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        const double t1 = bench_goal::threadCpuSeconds();
        benchmark::DoNotOptimize(CfgLoader::decode(text));
        const double t2 = bench_goal::threadCpuSeconds();
        plain += t1 - t0;
        decode += t2 - t1;
    }
    state.counters["ratio"] = decode / plain;
    state.counters["of_goal"] = decode / plain / 1.3;
    state.counters["load_ms"] = decode / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_DecodeVsPlainParse)->Unit(benchmark::kMillisecond);

} // namespace
