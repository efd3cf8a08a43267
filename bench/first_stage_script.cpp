// The scripted first stage: the game headless on the fixed 1/60 s clock from its first
// scene, with the touches of assets/input/play_first_stage.json (as `holegame --headless
// --frames 3000 --input assets/input/play_first_stage.json` plays it) on a fresh data
// folder: the start road, the first common stage to its end and the next view. One
// iteration is the whole run; every frame's CPU time is taken on its own.
// Goals (CPU, one core): under 0.15 ms a frame on average ("of_goal"), and no frame
// over 8 ms ("max_of_goal", the longest frame over 8 ms).
//
// The scripted common mode: the same with assets/input/play_common_mode.json, the test
// player's run through all 23 common stages. Goal: the whole run in under 60 s of CPU
// ("run_of_goal").
#include "bench/BenchGoal.h"
#include "startup/StartupReset.h"
#include "tests/support/CommonModeRecord.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/InputScript.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/net/HttpClient.h"
#include "qksdk/Tools/QKPlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

// A scripted run: the script, the frames it runs and the log line that shows it got
// through.
struct Run {
    const char* script;
    int frames;
    const char* ended;
};
const Run kFirstStage{"play_first_stage.json", 3000, "stage: stage 1 of mode 0 ended"};
const Run kCommonMode{"play_common_mode.json", hole::test::kCommonModeScriptFrames + 300, "stage: stage 23 of mode 0 ended"};

// One run in a new "process": each frame's CPU seconds, empty when the run did not get
// through.
std::vector<double> playOnce(const fs::path& data, const Run& run) {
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
    // A new process holds none of the last one's preferences (and the save record in
    // them) in memory.
    QKSDK::Tools::QKPlayerPrefs::resetForTests();
    kestle::Random::seed(1);
    kestle::HttpClient::settings().settleEachPoll = true;
    const bool traceLongFrames = std::getenv("HOLE_BENCH_LOG") != nullptr;
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(run.frames));
    bool ended = false;
    {
        kestle::LogCapture log;
        auto script =
            kestle::InputScript::load(std::string(HOLE_SOURCE_DIR) + "/assets/input/" + run.script, nullptr);
        if (!script) return {};
        kestle::Engine engine;
        kestle::InputScriptPlayer player(std::move(*script));
        player.attach(engine);
        if (kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle")) {
            for (int i = 0; i < run.frames && !kestle::Application::quitRequested(); ++i) {
                const double t0 = bench_goal::threadCpuSeconds();
                engine.step(1.0f / 60.0f);
                frames.push_back(bench_goal::threadCpuSeconds() - t0);
                if (traceLongFrames && frames.back() > 0.008) // beside the game's log, when asked for
                    std::fprintf(stderr, "bench: frame %d took %.1f ms of CPU\n", i, frames.back() * 1e3);
            }
        }
        ended = log.contains(run.ended);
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
        auto frames = playOnce(data, kFirstStage);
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

void BM_CommonModeScripted(benchmark::State& state) {
    kestle::Log::setConsole(std::getenv("HOLE_BENCH_LOG") != nullptr);
    const fs::path data = fs::temp_directory_path() / ("hole-bench-common-mode-" + std::to_string(::getpid()));
    double total = 0, runs = 0, frames = 0;
    for (auto _ : state) {
        auto run = playOnce(data, kCommonMode);
        if (run.empty()) {
            state.SkipWithError("the scripted run did not end stage 23");
            break;
        }
        for (double f : run) total += f;
        frames += static_cast<double>(run.size());
        runs += 1;
    }
    fs::remove_all(data);
    if (runs == 0) return;
    state.counters["run_cpu_s"] = total / runs;
    state.counters["run_of_goal"] = total / runs / 60.0;
    state.counters["frames"] = frames / runs;
    state.counters["cpu_per_frame_us"] = total / frames * 1e6;
}
BENCHMARK(BM_CommonModeScripted)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
