// Resource loading: a cached load (answered from memory before the call returns)
// against an uncached one (bundle file read, checked, opened and decoded over frames).
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundlePacker.h"
#include "framework/res/ResLoader.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A packed folder with one 64 KiB text asset, and an engine with the manifest loaded.
struct World {
    // The process id in the folder name keeps two runs at the same time from packing into, or
    // deleting, each other's files.
    fs::path dir = fs::temp_directory_path() / ("bench_res_" + std::to_string(::getpid()));
    std::unique_ptr<kestle::Engine> engine;

    // The order matters: the asset is written and packed first, because startManager initializes
    // from the output folder that setStreamingAssetsPath names.
    World() {
        kestle::Log::setConsole(false);
        fs::create_directories(dir / "assets/Game/cfg");
        std::ofstream(dir / "assets/Game/cfg/doc.json") << std::string(64 * 1024, 'x');
        bundle::packFolder({(dir / "assets").string(), (dir / "out").string(), true});
        engine = std::make_unique<kestle::Engine>();
        kestle::Application::setStreamingAssetsPath((dir / "out").string());
        startManager();
    }
    // The loader and the manager go first, while the engine whose raw pointer Create received
    // still exists. The folder is removed last.
    ~World() {
        ResLoader::reset();
        AssetBundleManager::reset();
        engine.reset();
        fs::remove_all(dir);
    }
    // Initialize reports through a callback, so the engine is stepped until ready is set, for at
    // most 100 frames (about 1.7 s of engine time). The callback writes to a local by reference.
    void startManager() {
        AssetBundleManager::reset();
        AssetBundleManager::m_LogMode = LogMode::None;
        AssetBundleManager::Create(engine.get());
        bool ready = false;
        AssetBundleManager::Inst->Initialize(AppConst::PublishAssetDirName, [&] { ready = true; });
        for (int i = 0; !ready && i < 100; ++i) engine->step(1.0f / 60.0f);
    }
};

const std::string kAddress = "Assets/Game/cfg/doc.json";

void BM_LoadResCached(benchmark::State& state) {
    World w;
    bool loaded = false;
    // This first load is stepped to its end before the timed loop, so that the loop meets a
    // resource already in memory.
    ResLoader::loadRes<res::TextAsset>(kAddress, [&](auto t) { loaded = t != nullptr; });
    for (int i = 0; !loaded && i < 100; ++i) w.engine->step(1.0f / 60.0f);
    for (auto _ : state) {
        // Declared inside the loop so each pass starts from null. No engine step follows, since a
        // cached load calls back before loadRes returns.
        std::shared_ptr<res::TextAsset> got;
        ResLoader::loadRes<res::TextAsset>(kAddress, [&](auto t) { got = std::move(t); });
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_LoadResCached);

void BM_LoadResUncached(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        state.PauseTiming();
        // Both layers are dropped with the timer paused: the loader's state and the bundle itself.
        // The bundle name is kAddress with its slashes and dot turned into underscores.
        ResLoader::reset();
        AssetBundleManager::UnloadAssetBundle("Assets_Game_cfg_doc_json");
        state.ResumeTiming();
        std::shared_ptr<res::TextAsset> got;
        ResLoader::loadRes<res::TextAsset>(kAddress, [&](auto t) { got = std::move(t); });
        // These frames belong to the measured time, because the load only advances as the engine
        // steps.
        for (int i = 0; !got && i < 100; ++i) w.engine->step(1.0f / 60.0f);
        if (!got) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(got);
    }
    // The size must match the 64 * 1024 bytes World writes, or the reported throughput is wrong.
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_LoadResUncached);

} // namespace
