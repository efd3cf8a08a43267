// The scripted first stage: the game headless on the fixed 1/60 s clock from its first
// scene, with the touches of assets/input/play_first_stage.json (as `holegame --headless
// --frames 3000 --input assets/input/play_first_stage.json` plays it) on a fresh data
// folder: the start road, the first common stage to its end and the next view. One
// iteration is the whole run; every frame's CPU time is taken on its own.
// Goals (CPU, one core): under 0.15 ms a frame on average ("of_goal"), and no frame
// over 8 ms ("max_of_goal", the longest frame over 8 ms).
#include "bench/BenchGoal.h"
#include "startup/StartupReset.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/InputScript.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/net/HttpClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef HOLE_SOURCE_DIR
#define HOLE_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3000;

// One run in a new "process": each frame's CPU seconds, empty when the run did not
// get through the first stage.
std::vector<double> playOnce(const fs::path& data) {
    resetStartupState();
    fs::remove_all(data);
    fs::create_directories(data);
    kestle::Application::setPersistentDataPath(data.string());
    kestle::Application::setAssetsPath(std::string(HOLE_SOURCE_DIR) + "/assets");
    kestle::Application::setDataPath(fs::current_path().string());
    kestle::Application::reset();
#ifdef HOLE_STREAMING_ASSETS_DIR
    // The bundles this build packed, as the game itself reads them.
    kestle::Application::setStreamingAssetsPath(HOLE_STREAMING_ASSETS_DIR);
#endif
    kestle::Random::seed(1);
    kestle::HttpClient::settings().settleEachPoll = true;
    std::vector<double> frames;
    frames.reserve(kFrames);
    bool ended = false;
    {
        kestle::LogCapture log;
        auto script =
            kestle::InputScript::load(std::string(HOLE_SOURCE_DIR) + "/assets/input/play_first_stage.json", nullptr);
        if (!script) return {};
        kestle::Engine engine;
        kestle::InputScriptPlayer player(std::move(*script));
        player.attach(engine);
        if (kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle")) {
            for (int i = 0; i < kFrames && !kestle::Application::quitRequested(); ++i) {
                const double t0 = bench_goal::threadCpuSeconds();
                engine.step(1.0f / 60.0f);
                frames.push_back(bench_goal::threadCpuSeconds() - t0);
            }
        }
        ended = log.contains("stage: stage 1 of mode 0 ended");
        player.detach();
        resetStartupState(); // the panels and objects go while their engine still exists
    }
    if (!ended) frames.clear();
    return frames;
}

void BM_FirstStageScripted(benchmark::State& state) {
    kestle::Log::setConsole(std::getenv("HOLE_BENCH_LOG") != nullptr); // the game's log, when asked for
    const fs::path data = fs::temp_directory_path() / ("hole-bench-first-stage-" + std::to_string(::getpid()));
    std::vector<double> all;
    for (auto _ : state) {
        auto frames = playOnce(data);
        if (frames.empty()) {
            state.SkipWithError("the scripted run did not end the first stage");
            break;
        }
        all.insert(all.end(), frames.begin(), frames.end());
    }
    fs::remove_all(data);
    if (all.empty()) return;
    double total = 0;
    for (double f : all) total += f;
    const double longest = *std::max_element(all.begin(), all.end());
    std::vector<double> sorted = all;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    bench_goal::report(state, total, static_cast<double>(all.size()), 150.0, "cpu_per_frame_us");
    state.counters["median_frame_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["max_frame_ms"] = longest * 1e3;
    state.counters["max_of_goal"] = longest * 1e3 / 8.0;
    state.counters["frames_over_8ms"] =
        static_cast<double>(std::count_if(all.begin(), all.end(), [](double f) { return f > 0.008; }));
}
BENCHMARK(BM_FirstStageScripted)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
