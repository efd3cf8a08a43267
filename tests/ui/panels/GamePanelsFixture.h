// Fixture of the secondary panels' tests (more modes, skin shop, older skin list,
// settings, guide overlay): the panel fixture with the item bag, the ad manager and the
// progression state over a configuration the test gives, the two skin list items bound
// to their classes, and ad points made active by a video row (the ad manager's debug
// answer then reports success 1 s after a request); the message bus is pumped every
// frame.
#pragma once
#include "tests/ui/panels/PanelFixture.h"

#include "ui/widgets/CustomItemShop.h"
#include "ui/widgets/CustomNewSkinShopItem.h"

#include "framework/config/build_config.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Factory.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include <string>

namespace panel_test {

class GamePanelsTest : public UiPanelTest {
protected:
    using Json = kestle::Json;

    void SetUp() override {
        UiPanelTest::SetUp();
        resetGame();
        build_config::DEBUG_MODE = true;
        wexa::Factory::bind<CustomNewSkinShopItem>(CustomNewSkinShopItem::URL);
        wexa::Factory::bind<CustomItemShop>(CustomItemShop::URL);
        // The message bus is pumped once a frame, as Main does in the game.
        engine().addFrameService(kestle::FrameSlot::Inbox, [](float) { QKEventDispatcher::Update(); });
    }
    void TearDown() override {
        UiPanelTest::TearDown();
        build_config::DEBUG_MODE = false;
        resetGame();
    }
    static void resetGame() {
        mgrAdv::reset();
        mgrGame::resetStatics();
        GameStatistics::reset();
        ProgressPanels::reset();
    }
    // Loads the configuration, then starts the bag, the ad manager and the progression
    // state over an empty save.
    void start(const Json& config) {
        loadItems(config.dump().c_str());
        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mItem>();
        main->addComponent<mgrAdv>();
        runFrames(1); // the bag loads in its start
        mgrGame::currSaveInfo = mgrGame::SaveInfo{};
        mgrGame::loadRecord();
        log().clear();
    }
    // A video ad point row (active in the fixture's debug mode).
    static Json videoRow(const std::string& name) {
        return {{"advName", name}, {"advId", "video_" + name}, {"advType", "video"}, {"tag", "t_" + name}};
    }
    static int amount(const std::string& itemId) { return mItem::Inst->getItemAmount(itemId, true); }
};

} // namespace panel_test
