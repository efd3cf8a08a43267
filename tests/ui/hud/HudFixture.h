// Fixture of the main game panel's tests: the progress tests' state (bag, mgrGame, a
// fixed clock), the Director's layers, the game's UI packages read straight from
// assets/Game/wexa/, ad points made active by giving them a video row (the ad manager's
// debug answer), offer popups recorded by name, and statistics held so they can be
// counted.
#pragma once
#include "ui/hud/PanelGame.h"
#include "ui/panels/PanelWait.h"
#include "ui/panels/PanelsReset.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "gameplay/joystick/JoyStick.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Package.h"
#include "progress/ProgressPanels.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include "tests/progress/ProgressFixture.h"

#include <any>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hud_test {

// The offer and channel popups the panel opens by name.
inline const std::vector<std::string>& popupNames() {
    static const std::vector<std::string> n = {"PanelThreeToOne", "PanelFreeSkin",   "PanelSuperStart",
                                               "PanelSuperDoubleUFO", "PanelSign",    "PanelVipGift",
                                               "PanelNewSkinShop", "PanelMoreMode", "PanelDuiZhanMapChoose"};
    return n;
}

class HudTest : public progress_test::ProgressFixture {
protected:
    struct Skin {
        int id;
        bool cleaner = false;
        bool tornado = false;
    };

    void SetUp() override {
        ProgressFixture::SetUp();
        resetPanelsState();
        mgrAdv::reset();
        ProgressPanels::reset();
        JoyStick::reset();
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
        Director::setWaitPanel<PanelWait>();
        ASSERT_TRUE(wexa::Package::addPackage("Assets/Game/wexa/base/base"));
        build_config::DEBUG_MODE = true; // a video point with a row is active
        GameStatistics::sendGate = [] { return false; };
        for (const auto& name : popupNames())
            ProgressPanels::registerPanel(name, [this, name](std::any ctx) {
                opened.push_back(name);
                contexts.push_back(std::move(ctx));
            });
        applyConfig();
        startBagAndTimers();
        startGame();
        mgrDownload::create();
        mgrDownload::startDownload();
        // The build's packed bundles, as the game loads the base stage.
        ResLoader::reset();
        AssetBundleManager::Create(&engine());
        bool manifest = false;
        AssetBundleManager::Inst->Initialize(AppConst::PublishAssetDirName, [&manifest] { manifest = true; });
        for (int i = 0; i < 10 && !manifest; ++i) step();
        ASSERT_TRUE(manifest);
    }
    void TearDown() override {
        if (panel) panel->Dispose();
        panel.reset();
        mgrDownload::reset();
        ResLoader::reset();
        AssetBundleManager::reset();
        build_config::DEBUG_MODE = false;
        GameStatistics::sendGate = nullptr;
        ProgressPanels::reset();
        mgrAdv::reset();
        JoyStick::reset();
        resetPanelsState();
        ProgressFixture::TearDown();
    }

    // The progress configuration plus ad rows for `activePoints`, the lock and ticket
    // items, and `skins` as free-skin candidates (ad skins with one ad, open since 2020).
    void applyConfig() {
        kestle::Json doc = kestle::Json::parse(progress_test::defaultConfig());
        kestle::Json& adv = doc["adv_db"] = kestle::Json::object();
        for (const auto& name : activePoints)
            adv[name] = {{"advName", name}, {"advType", "video"}, {"tag", "tag_" + name}};
        for (int id = 500; id <= 550; ++id) doc["item_db"][std::to_string(id)] = {{"id", std::to_string(id)}, {"initCount", 0}};
        doc["item_db"]["820"] = {{"id", "820"}, {"initCount", 0}};
        for (const char* id : {"702", "703", "708", "830"}) doc["item_db"][id] = {{"id", id}, {"initCount", 1}};
        for (const Skin& s : skins)
            doc["skin_template_db"][std::to_string(s.id)] = {
                {"id", std::to_string(s.id)}, {"bAd", true}, {"needAdCount", 1}, {"bCleaner", s.cleaner},
                {"bTornado", s.tornado}, {"openYear", 2020}, {"openMonth", 1}, {"openDay", 1}};
        editConfig(doc);
        progress_test::loadConfig(doc.dump());
    }
    // A test fixture's own additions to the configuration.
    virtual void editConfig(kestle::Json& /*doc*/) {}
    void setActive(std::set<std::string> points) {
        activePoints = std::move(points);
        applyConfig();
    }
    void setSkins(std::vector<Skin> s) {
        skins = std::move(s);
        applyConfig();
    }

    // Frames (with the bus pump) until the panel is built and its base stage is there.
    std::shared_ptr<PanelGame> openGame() {
        panel = Director::openPanel<PanelGame>();
        for (int i = 0; i < 240 && !(panel->isLoaded() && panel->stageObject); ++i) frame();
        EXPECT_TRUE(panel->isLoaded());
        EXPECT_TRUE(panel->isBound()) << (panel->bindErrors().empty() ? "" : panel->bindErrors().front());
        return panel;
    }
    void frame() {
        step();
        QKEventDispatcher::Update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    std::shared_ptr<PanelGame> panel;
    std::set<std::string> activePoints;
    std::vector<Skin> skins;
    std::vector<std::string> opened;
    std::vector<std::any> contexts;
};

} // namespace hud_test
