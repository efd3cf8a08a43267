// The save part of a swallow's road: the money a swallow pays goes into the progression,
// which is marked for the save record; the record is written by its 0.5 s tick (synced to
// a real disk beside the build). One iteration is one second of play: 60 frames of
// 1/60 s with a burst of 3 swallows every other frame (90 a second), on a progression of
// 30 modes with their levels, wallets, stages and skins.
//
//   BM_SwallowSave              the game's road: the progression's text is made once for
//                               each write of the record
//   BM_SwallowSaveWithoutDisk   the game's road with the record's file kept in memory
//   BM_SwallowSaveEachSwallow   the earlier road: the whole progression made into text
//                               and set into the record on every swallow
// Each prints the CPU time per swallow; the run ends with the ratio of the two.
#include "bench/BenchGoal.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "progress/ProgressSupport.h"
#include "progress/mgrGame.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSwallowsPerSecond = 90;

struct SaveRig {
    fs::path dir = fs::current_path() / ("bench_save_" + std::to_string(::getpid()));
    kestle::Engine engine;

    SaveRig() {
        kestle::Log::setEnabled(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
        kestle::Application::setPersistentDataPath(dir.string());
        FileRecord::reset();
        FileRecord::init(nullptr);
        mgrGame::resetStatics();
        auto& s = mgrGame::currSaveInfo;
        s.modeToStageIdDict.emplace();
        s.modeToScoreDict.emplace();
        s.modeToPlayerItemMoneyDict.emplace();
        s.unlockedSkinIdDict.emplace();
        s.stageAttemptDict.emplace();
        for (auto* levels : {&s.holeSpeedLevelModeDict, &s.holeCapatictyLevelModeDict, &s.holeScaleLevelModeDict,
                             &s.holeTimeLevelModeDict, &s.holePowerLevelModeDict, &s.holeRealSpeedLevelModeDict,
                             &s.holeRealCapatictyLevelModeDict, &s.holeRealScaleLevelModeDict,
                             &s.holeRealTimeLevelModeDict, &s.holeRealPowerLevelModeDict})
            levels->emplace();
        for (int m = 0; m < 30; ++m) {
            const std::string mode = std::to_string(m);
            s.modeToStageIdDict->set(mode, std::to_string(70000 + m));
            s.modeToScoreDict->set(mode, {1.5f, 2.5f, 3.5f});
            s.modeToPlayerItemMoneyDict->set(mode, ItemMoney{123.5f, "K"});
            s.stageAttemptDict->set(std::to_string(70000 + m), m);
            for (auto* levels : {&s.holeSpeedLevelModeDict, &s.holeCapatictyLevelModeDict, &s.holeScaleLevelModeDict,
                                 &s.holeTimeLevelModeDict, &s.holePowerLevelModeDict})
                (*levels)->set(mode, m % 7);
        }
        for (int k = 0; k < 40; ++k) s.unlockedSkinIdDict->set(std::to_string(600 + k), true);
        mgrGame::usingModeId = 11;
        mgrGame::saveRecord();
        FileRecord::flush();
    }
    ~SaveRig() {
        mgrGame::resetStatics();
        FileRecord::reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

template <class Swallow> void runSecond(SaveRig& rig, Swallow swallow) {
    for (int f = 0; f < 60; ++f) {
        if (f % 2 == 0)
            for (int k = 0; k < 3; ++k) swallow();
        rig.engine.step(kFrame);
        QKEventDispatcher::Update();
    }
}

void BM_SwallowSave(benchmark::State& state) {
    SaveRig rig;
    const ItemMoney price{2.5f, "K"};
    for (auto _ : state) runSecond(rig, [&] { mgrGame::addPlayerMoney(price); });
    state.SetLabel(std::to_string(FileRecord::recordText().size()) + " bytes of record");
}
BENCHMARK(BM_SwallowSave)->Unit(benchmark::kMillisecond);

// The same with the record's file kept in memory: the CPU of the save road without the
// disk's share (two durable writes a second, whatever the number of swallows).
void BM_SwallowSaveWithoutDisk(benchmark::State& state) {
    SaveRig rig;
    auto files = FileRecord::middlewareFiles();
    files.writeFile = [](const std::string&, const std::string& text) { benchmark::DoNotOptimize(text.data()); };
    FileRecord::setFileInterface(files);
    const ItemMoney price{2.5f, "K"};
    for (auto _ : state) runSecond(rig, [&] { mgrGame::addPlayerMoney(price); });
}
BENCHMARK(BM_SwallowSaveWithoutDisk)->Unit(benchmark::kMillisecond);

void BM_SwallowSaveEachSwallow(benchmark::State& state) {
    SaveRig rig;
    const ItemMoney price{2.5f, "K"};
    for (auto _ : state)
        runSecond(rig, [&] {
            mgrGame::addPlayerMoney(price);
            progress::support::writeSave(mgrGame::SAVE_KEY, mgrGame::currSaveInfo.toJson().dump());
        });
}
BENCHMARK(BM_SwallowSaveEachSwallow)->Unit(benchmark::kMillisecond);

// The console report, then the CPU time per swallow of each road and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (bench_goal::isFigureRun(r))
                cpu_[r.run_name.str()] = r.GetAdjustedCPUTime() * 1000.0 / kSwallowsPerSecond; // ms -> us
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto a = cpu_.find("BM_SwallowSave"), b = cpu_.find("BM_SwallowSaveEachSwallow"),
             c = cpu_.find("BM_SwallowSaveWithoutDisk");
        if (a == cpu_.end() || b == cpu_.end() || a->second <= 0) return;
        std::printf("CPU per swallow with its save: %.2f us (goal 20 us); saving on every swallow: %.2f us; %.2fx\n",
                    a->second, b->second, b->second / a->second);
        if (c != cpu_.end())
            std::printf("CPU per swallow with its save, the record's file in memory: %.2f us\n", c->second);
    }

private:
    std::map<std::string, double> cpu_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
