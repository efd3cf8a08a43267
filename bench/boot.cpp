// Wall time of a headless boot on the fixed 1/60 s clock: from a new engine with the
// first scene loaded to the main scene entered (SceneMain), through the whole start road
// (manifest, orientation wait, splash list behind the loading panel, consent step, wait
// panel, main scene), on a fresh data folder and on one saved by an earlier boot.
// Goal: under 0.2 s each ("boot_ms" the wall time of a boot, "of_goal" that over 200 ms;
// "cpu_ms" its CPU time, which other work on a shared machine changes less).
//
// The channel behind the in-process bridge answers the handshake at the next frame, as a
// device's channel does, so the figure is the start road's own cost and not the network.
#include "bench/BenchGoal.h"
#include "startup/SceneMain.h"
#include "startup/StartupReset.h"

#include "framework/view/Director.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Tools/QKPlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#ifndef HOLE_SOURCE_DIR
#define HOLE_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

struct AnsweringChannel : QKSDK::Reflecter::QKSdkCoreHost {
    QKSDK::Reflecter::TextCallback res;
    void Init(QKSDK::Reflecter::BoolCallback cb, QKSDK::Reflecter::TextCallback r) override {
        res = std::move(r);
        if (cb) cb(true);
    }
    void JsonAPI(const std::string& s) override {
        const std::string cmd = kestle::Json::parse(s).value("cmd", "");
        kestle::Json data;
        if (cmd == "/c/getBaseChannelInfo") data = {{"gameName", "Hole"}, {"isStartGameByTouch", false}};
        else if (cmd == "/c/setVersion") data = {{"appName", "Demo"}, {"uuid", "bench"}, {"copInfo", "{}"}};
        else return;
        kestle::Json env = {{"cmd", cmd + "Result"}, {"data", data}};
        if (cmd == "/c/setVersion") env["cmd"] = "/c/channelInfoResult";
        kestle::Engine::current()->post([this, t = env.dump()] { res(t); });
    }
};

// One boot in a new "process": false when it did not reach the main scene.
bool bootOnce(const fs::path& data) {
    resetStartupState();
    kestle::Application::setPersistentDataPath(data.string());
    kestle::Application::setAssetsPath(std::string(HOLE_SOURCE_DIR) + "/assets");
    kestle::Application::reset();
#ifdef HOLE_STREAMING_ASSETS_DIR
    // The bundles this build packed, as the game itself reads them.
    kestle::Application::setStreamingAssetsPath(HOLE_STREAMING_ASSETS_DIR);
#endif
    // A new process holds none of the last one's preferences in memory.
    QKSDK::Tools::QKPlayerPrefs::resetForTests();
    kestle::Random::seed(1);
    QKSDK::Reflecter::QKSdkHosts::setCore(std::make_shared<AnsweringChannel>());
    QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
    bool ok = false;
    {
        kestle::Engine engine;
        if (kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle")) {
            for (int i = 0; i < 1200 && !ok; ++i) {
                engine.step(1.0f / 60.0f);
                ok = SceneMain::entered && !Director::isSceneOpening();
            }
            engine.runFrames(40); // the save record writes (0.5 s tick)
        }
        resetStartupState(); // the panels and objects go while their engine still exists
    }
    QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
    QKSDK::Reflecter::QKSdkHosts::reset();
    return ok;
}

fs::path tempFolder(const char* what) {
    fs::path p = fs::temp_directory_path() / ("hole-bench-boot-" + std::string(what) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Times boots: wall and CPU time summed over the boots measured.
struct BootTimes {
    double wall = 0, cpu = 0;
    int boots = 0;
    bool measure(const fs::path& data) {
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = bench_goal::threadCpuSeconds();
        const bool ok = bootOnce(data);
        cpu += bench_goal::threadCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        ++boots;
        return ok;
    }
    void report(benchmark::State& state) const {
        if (boots == 0) return;
        state.counters["boot_ms"] = wall / boots * 1e3;
        state.counters["cpu_ms"] = cpu / boots * 1e3;
        state.counters["of_goal"] = wall / boots / 0.2;
    }
};

void BM_BootFreshDataFolder(benchmark::State& state) {
    kestle::Log::setConsole(std::getenv("HOLE_BENCH_LOG") != nullptr); // the game's log, when asked for
    const fs::path data = tempFolder("fresh");
    BootTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        state.ResumeTiming();
        if (!times.measure(data)) {
            state.SkipWithError("the boot did not reach SceneMain");
            break;
        }
    }
    times.report(state);
    fs::remove_all(data);
}
BENCHMARK(BM_BootFreshDataFolder)->Unit(benchmark::kMillisecond);

void BM_BootSavedDataFolder(benchmark::State& state) {
    kestle::Log::setConsole(std::getenv("HOLE_BENCH_LOG") != nullptr);
    const fs::path data = tempFolder("saved");
    BootTimes times;
    if (!bootOnce(data)) state.SkipWithError("the first boot did not reach SceneMain");
    for (auto _ : state)
        if (!times.measure(data)) {
            state.SkipWithError("the boot did not reach SceneMain");
            break;
        }
    times.report(state);
    fs::remove_all(data);
}
BENCHMARK(BM_BootSavedDataFolder)->Unit(benchmark::kMillisecond);

} // namespace
