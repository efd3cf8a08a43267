// The SDK's ad choice on a large show list: 300 slots x 5 schemes, 500 templates with
// 3-10 arguments each, conditions of 2-6 counter operands on every scheme and template,
// served by the scripted test channel (every ad shows and closes at once).
//
//   BM_OpenAdvChoice      one request from openAdvForAdvId to the ad object and back,
//                         then the end of its frame (counters kept in memory only)
//   BM_OpenAdvWithSaves   the same with the counter map saved as the SDK does it (at the
//                         end of the frame of every 10th counted increment); goal 0.2 ms
//                         of CPU a request ("cpu_us", "of_goal")
//   BM_ShowListRebuild    the rebuild a remote-configuration change runs
//   BM_CountedEventSave   one counted event (ten counters, one save) at ~1,000 entries;
//                         the label gives the bytes written
#include "bench/BenchGoal.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "qksdk/Base/Ad/QKAdvExpManager.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Modules/QKModuleAdvTest/QKAdvTestObject.h"
#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "qksdk/Tools/QKLog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace QKSDK::Base::Ad;
using QKSDK::Modules::QKModuleAdvTest::QKAdvTestObject;
using QKSDK::Modules::QKModuleAdvTest::Step;
using Json = nlohmann::ordered_json;

constexpr int kSlots = 300, kSchemes = 5, kTemplates = 500;

// A condition over `n` counters of template `t` that always holds.
std::string condition(int t, int n) {
    static const char* parts[] = {"dtid%.sc<1000000", "wtid%.rc>=0", "mtid%.fc<1000000",
                                  "ytid%.cc>=0",      "ttid%.mcc<1000000", "datypevideo.sc>=0"};
    std::string out;
    for (int i = 0; i < n; ++i) {
        std::string p = parts[i];
        if (auto at = p.find("%"); at != std::string::npos) p.replace(at, 1, std::to_string(t));
        out += (i ? "&&" : "") + p;
    }
    return out;
}

struct World {
    std::unique_ptr<kestle::Engine> engine;
    fs::path dir;
    Json templates = Json::object(), slots = Json::object();

    World() {
        kestle::Log::setConsole(false);
        QKSDK::Tools::QKLog::setDebug(false);
        dir = fs::temp_directory_path() / ("bench-ads-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        kestle::Application::setPersistentDataPath(dir.string());
        engine = std::make_unique<kestle::Engine>();
        QKSDK::Base::QKConfig::SetLocalJsonData(Json{{"s_prj_id", "bench"}, {"i_sdk_tallisor_mode", 0}});

        // The test channel's ad module, as the SDK start would register it.
        QKSDK::Modules::QKModuleAdvTest::QKModuleAdvTest::create();
        auto module = QKAdvBase::createAdvType(QKSDK::Modules::QKModuleAdvTest::QKAdvTestBase::NAME);
        auto& m = QKAdvManager::Instance();
        for (const auto& cls : module->getTypesFromAdvObject()) {
            m.allAdvObjectTypeCache[cls.name] = cls;
            m.advObjectTypeToAdvBaseCache[cls.fullName] = module;
        }
        keep = module;

        for (int t = 0; t < kTemplates; ++t) {
            Json args = Json::array();
            for (int a = 0; a < 3 + t % 8; ++a) {
                std::string arg = "a" + std::to_string(t) + "_" + std::to_string(a);
                QKAdvTestObject::script(arg).onPlay = {Step::show(), Step::close(1)};
                args.push_back(arg);
            }
            templates[std::to_string(t)] = {{"moduleName", "QKAdvTestVideo"}, {"args", args},
                                            {"exp", condition(t, 2 + t % 5)}};
        }
        for (int s = 0; s < kSlots; ++s) {
            Json schemes = Json::array();
            for (int k = 0; k < kSchemes; ++k) {
                int t = (s * kSchemes + k) % kTemplates;
                schemes.push_back({{"tids", {std::to_string(t), std::to_string((t + 1) % kTemplates)}},
                                   {"weight", 20},
                                   {"exp", condition(t, 2 + k % 5)}});
            }
            slots["s" + std::to_string(s)] = {{"schemes", schemes}, {"subAids", Json::array()}};
        }
        m.updateAdv(templates, slots);
    }
    ~World() {
        QKAdvManager::resetForTests();
        QKAdvTestObject::reset();
        QKSDK::Statis::QKStatisManager::resetForTests(); // its timers before the timer service goes
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::shared_ptr<QKAdvBase> keep;
};

void runRequests(benchmark::State& state, bool saves) {
    World world;
    auto& exps = QKAdvExpManager::Instance();
    const std::string savedKey = exps.recordKey;
    if (!saves) exps.recordKey.clear();
    int i = 0, ok = 0;
    const Json data = {{"userData", "u"}};
    bench_goal::CpuTimer cpu;
    for (auto _ : state) {
        QKAdvManager::Instance().openAdvForAdvId("s" + std::to_string(i++ % kSlots), data,
                                                 [&ok](const std::shared_ptr<QKAdvItem>& item) {
                                                     ok += item->state() == QKAdvItem::ItemState::success;
                                                 });
        world.engine->step(1.0f / 60.0f); // where the counters are written
    }
    const double seconds = cpu.seconds();
    exps.recordKey = savedKey;
    if (ok != static_cast<int>(state.iterations())) state.SkipWithError("a request did not succeed");
    if (saves) bench_goal::report(state, seconds, static_cast<double>(state.iterations()), 200.0);
    state.counters["entries"] = static_cast<double>(exps.expValueCache.size());
}

void BM_OpenAdvChoice(benchmark::State& state) { runRequests(state, false); }
BENCHMARK(BM_OpenAdvChoice);

void BM_OpenAdvWithSaves(benchmark::State& state) { runRequests(state, true); }
BENCHMARK(BM_OpenAdvWithSaves);

void BM_ShowListRebuild(benchmark::State& state) {
    World world;
    for (auto _ : state) QKAdvManager::Instance().updateAdv(world.templates, world.slots);
}
BENCHMARK(BM_ShowListRebuild)->Unit(benchmark::kMillisecond);

void BM_CountedEventSave(benchmark::State& state) {
    World world;
    auto& exps = QKAdvExpManager::Instance();
    // About 1,000 counters: 200 templates x 5 periods of one counted kind.
    for (int t = 0; t < 200; ++t) QKAdvManager::updateExp(std::to_string(t), QKAdvEnum::AdvType::video, QKAdvEnum::CountExp::rc);
    exps.updateValue = QKAdvExpManager::SAVE_EVERY;
    for (auto _ : state) {
        QKAdvManager::updateExp("7", QKAdvEnum::AdvType::video, QKAdvEnum::CountExp::sc);
        world.engine->step(1.0f / 60.0f); // the save, at the end of the frame
    }
    state.counters["entries"] = static_cast<double>(exps.expValueCache.size());
    state.SetLabel(std::to_string(exps.serialize().size()) + " bytes per save");
}
BENCHMARK(BM_CountedEventSave);

} // namespace
