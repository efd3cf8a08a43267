// The main game panel's HUD work during play: the redraw of the upgrade bar on every
// money change (PLAYER_ITEM_MONEY_CHANGED) and the one-second refresh of the ad
// buttons, cooldown and chest labels, on stages 1, 100 and 1,000 (the stage drives the
// big-number prices). The panel is built from the game's own UI packages; its base
// stage is not loaded. Goal: under 0.1 ms each at stage 1,000.
#include "ui/hud/PanelGame.h"
#include "ui/panels/PanelWait.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/build_config.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/record/FileRecord.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Package.h"
#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#ifndef HOLE_SOURCE_DIR
// With this fallback the assets are looked up relative to the working directory, so the program
// has to be started from the source root.
#define HOLE_SOURCE_DIR "."
#endif

namespace {

// Builds the configuration as one JSON text for CfgLoader::decode, with just the tables and rows
// listed here. A panel change that needs another item, ad point or table needs a row here too.
std::string config() {
    std::string levels;
    for (const char* t : {"hole_speed_db", "hole_capacity_db", "hole_scale_db", "hole_time_db", "hole_power_db"}) {
        std::string rows;
        // Each upgrade table gets levels 0 to 30 at a cost of 10 per level, so row 7 costs 70. The
        // comma goes before every row but the first.
        for (int i = 0; i <= 30; ++i) {
            const std::string id = std::to_string(i);
            rows += (i ? "," : "") + ("\"" + id + "\":{\"id\":\"" + id + "\",\"upgradeCostAmount\":" +
                                      std::to_string(10 * i) + "}");
        }
        // Each table brings its own leading comma, because the block is appended after
        // auto_increase_db.
        levels += std::string(",\"") + t + "\":{" + rows + "}";
    }
    std::string adv;
    for (const char* p : {"levelup_hole_speed", "levelup_hole_scale", "levelup_hole_capacity", "levelup_hole_time",
                          "levelup_hole_Power", "add_capacity", "infinite_capacity", "up_sold_money",
                          "have_attract"}) {
        adv += std::string(adv.empty() ? "" : ",") + "\"" + p + "\":{\"advName\":\"" + p +
               "\",\"advType\":\"video\",\"defaultRate\":50}";
    }
    // Only items 1 and 2 start with a stock, 10 and 5; the ones added below start at zero.
    std::string items = "\"1\":{\"id\":\"1\",\"initCount\":10},\"2\":{\"id\":\"2\",\"initCount\":5}";
    for (const char* i : {"701", "702", "703", "704", "705", "706", "707", "708", "830", "803", "804", "805"})
        items += std::string(",\"") + i + "\":{\"id\":\"" + i + "\",\"initCount\":0}";
    return "{\"item_db\":{" + items + "},\"adv_db\":{" + adv +
           "},\"auto_increase_db\":{\"701\":{\"itemId\":\"701\",\"maxAmount\":1,\"increaseCount\":1,"
           "\"increaseDelta\":300}}" +
           levels + "}";
}

struct World {
    // Order matters: the tables and a fresh save come first, then the item components, then the
    // package loader and the director, and the panel last, since opening it uses all of them. The
    // engine is a member, so it already exists when this body runs.
    World() {
        kestle::Log::setEnabled(false);
        // A stopped clock gives time-based labels the same input in every run.
        kestle::Clock::setFixedUnixSeconds(1773144000);
        kestle::Application::setAssetsPath(std::string(HOLE_SOURCE_DIR) + "/assets");
        db::_allDbs = CfgLoader::decode(config()).tables;
        FileRecord::resetRecord();
        QKEventDispatcher::reset();
        mgrGame::resetStatics();
        mgrGame::currSaveInfo = mgrGame::SaveInfo{};
        mgrGame::loadRecord();
        mgrGame::usingModeId = 0;
        mgrAdv::reset();
        mgrAdv::advCnf["video"] = {};
        build_config::DEBUG_MODE = false; // the ratio draws, as on a device
        bagObject = kestle::GameObject::create("bag");
        bagObject->addComponent<mItem>();
        bagObject->addComponent<mAutoIncreaseItem>();
        // One frame passes after the components are added and before the panel is opened.
        engine.step(1.0f / 60.0f);
        // The answer is posted to the engine, so done runs later from the engine and not inside
        // the loader call. It receives false when addPackage returns null.
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
        Director::setWaitPanel<PanelWait>();
        wexa::Package::addPackage("Assets/Game/wexa/base/base");
        panel = Director::openPanel<PanelGame>();
        // Waits at most 240 frames, 4 s of engine time. The event dispatcher is updated by hand
        // after each step. If the panel is still not loaded, ready() reports it to the benchmark.
        for (int i = 0; i < 240 && !panel->isLoaded(); ++i) {
            engine.step(1.0f / 60.0f);
            QKEventDispatcher::Update();
        }
    }
    // The panel is disposed of first, while the director, the tables and the records it may use
    // are still there. The engine member outlives this whole body. The clock and the log are
    // process-wide, so they are set back for whatever runs next.
    ~World() {
        if (panel) panel->Dispose();
        panel.reset();
        Director::reset();
        mgrAdv::reset();
        db::reset();
        FileRecord::reset();
        kestle::Clock::useSystem();
        kestle::Log::setEnabled(true);
    }
    // Has to be checked before the panel is used: it is false when the panel was not created, did
    // not finish loading or is not bound.
    bool ready() const { return panel && panel->isLoaded() && panel->isBound(); }
    // The stage is set before the money is worked out, so the amount is computed for the new
    // stage. Each benchmark call builds its own World, so money from one stage does not carry over
    // to the next.
    void atStage(int stage) {
        mgrGame::currSaveInfo.stageId = stage;
        mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(500, "K"));
    }

    // Declared before panel, so it is destroyed after it.
    kestle::Engine engine;
    kestle::GameObject* bagObject = nullptr;
    std::shared_ptr<PanelGame> panel;
};

void BM_PanelGameMoneyChange(benchmark::State& state) {
    World w;
    if (!w.ready()) {
        state.SkipWithError("the main game panel did not load");
        return;
    }
    w.atStage(static_cast<int>(state.range(0)));
    // Calls the handler directly with an empty message, which leaves the event dispatcher's cost
    // out of the figure.
    for (auto _ : state) w.panel->onMsgPlayerItemMoneyChange({});
    // The label shows the stage and the speed price read back from the panel, so a reader can see
    // that the price really changed with the stage.
    state.SetLabel("stage " + std::to_string(mgrGame::getShowingStageId()) + ", speed costs " +
                   w.panel->labelCostSpeed->text());
}
BENCHMARK(BM_PanelGameMoneyChange)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PanelGameRefreshTimer(benchmark::State& state) {
    World w;
    if (!w.ready()) {
        state.SkipWithError("the main game panel did not load");
        return;
    }
    w.atStage(static_cast<int>(state.range(0)));
    // Called directly instead of waiting for its one-second timer. The clock stands still, so
    // every pass refreshes for the same moment.
    for (auto _ : state) w.panel->refreshTimer();
}
BENCHMARK(BM_PanelGameRefreshTimer)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
