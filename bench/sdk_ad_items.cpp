// The one-second tick of the native, banner and custom ad item managers with 50 items
// each, served by the scripted test channel (loads answered at once). The counter
// "allocs_per_tick" gives the heap allocations of one tick of the three managers; the
// ticks run with automatic refresh off and a showing handle per item, the state of a
// game between refreshes.
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "qksdk/Base/Ad/BannerAd/QKAdvBannerManager.h"
#include "qksdk/Base/Ad/CustomAd/QKAdvCustomManager.h"
#include "qksdk/Base/Ad/NativeAd/QKAdvNativeManager.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Modules/QKModuleAdvTest/QKTestChannelAds.h"
#include "qksdk/Tools/QKLog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long> gAllocs{0};
} // namespace

void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using namespace QKSDK::Base::Ad;
using namespace QKSDK::Modules::QKModuleAdvTest;
using Json = nlohmann::ordered_json;

constexpr int kItems = 50;

struct World {
    std::unique_ptr<kestle::Engine> engine;
    std::vector<std::shared_ptr<QKAdvNativeAd>> natives;
    std::vector<std::shared_ptr<QKAdvStripAd>> strips;

    World() {
        kestle::Log::setConsole(false);
        QKSDK::Tools::QKLog::setDebug(false);
        auto dir = fs::temp_directory_path() / ("bench-aditems-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        kestle::Application::setPersistentDataPath(dir.string());
        engine = std::make_unique<kestle::Engine>();
        QKSDK::Base::QKConfig::SetLocalJsonData(Json{{"s_prj_id", "bench"}});
        for (int i = 0; i < kItems; ++i) {
            const std::string n = std::to_string(i);
            natives.push_back(QKAdvNativeManager::CreateNativeAd<QKTestNativeAd>("n" + n, QKAdvEnum::AdvType::inter,
                                                                                  QKAdvNativeAdShowType::sdk));
            strips.push_back(QKAdvBannerManager::CreateBannerAd<QKTestBannerAd>("b" + n));
            strips.push_back(QKAdvCustomManager::CreateCustomAd<QKTestCustomAd>("c" + n));
        }
        for (auto& a : natives) a->show(Json{{"advId", "bench"}});
        for (auto& a : strips) a->show(Json{{"tag", "bench"}});
    }
};

void BM_AdItemManagersTick(benchmark::State& state) {
    static World world;
    auto& natives = QKAdvNativeManager::Instance();
    auto& banners = QKAdvBannerManager::Instance();
    auto& customs = QKAdvCustomManager::Instance();
    // The first ticks grow the managers' reused lists.
    natives.tick();
    banners.core.tick();
    customs.core.tick();
    long allocs = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        const long before = gAllocs.load(std::memory_order_relaxed);
        natives.tick();
        banners.core.tick();
        customs.core.tick();
        allocs += gAllocs.load(std::memory_order_relaxed) - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = ticks ? double(allocs) / double(ticks) : 0.0;
    state.counters["items"] = 3 * kItems;
}
BENCHMARK(BM_AdItemManagersTick);

} // namespace
