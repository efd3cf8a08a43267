// One round of the first common stage played through with the joystick, over the game's
// templates, real physics and the result panel from its package: swallow until full,
// sell at the money machine, collect the bills, eat more, eat two letters, wait out the
// ten seconds, take the result, cross the bridge to the next view and continue. The
// progression state then holds the next stage and the money, and the save file on disk
// says so.
#include "tests/gameplay/StageViewsFixture.h"

#include "ui/panels/PanelResultSuccess.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/stage/LevelViewScript.h"

#include "progress/mgrGame.h"

#include "framework/record/FileRecord.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Package.h"

#include <filesystem>

namespace {

const bool kRoundStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);

class StageRound : public gameplay_test::StageViewsFixture {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        StageViewsFixture::SetUp();
        // Letters at 10 %, the next view at 5 %, a hole full after three objects.
        std::string cfg = config(10, 5);
        const std::string cap = R"("0": {"id": "0", "capacity": 100})";
        cfg.replace(cfg.find(cap), cap.size(), R"("0": {"id": "0", "capacity": 3})");
        // The sell-price buff is not running ("703" at 1).
        const std::string items = R"("item_db": {)";
        cfg.insert(cfg.find(items) + items.size(), R"("703": {"id": "703", "initCount": 1},)");
        progress_test::loadConfig(cfg);
        std::filesystem::create_directories(dataDir() / "game");
        bool ok = false;
        FileRecord::init([&](bool r) { ok = r; });
        ASSERT_TRUE(ok);
        startBagAndTimers();
        startGame();
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
        PanelResultSuccess::registerOpener();
    }
    void TearDown() override {
        ViewBase::setPackageLoader(nullptr);
        StageViewsFixture::TearDown();
    }
    // Frames of play: both clocks move together.
    void play(int n) {
        for (int i = 0; i < n; ++i) {
            kestle::Clock::advance(std::chrono::milliseconds(20));
            step(kStep);
            QKEventDispatcher::Update();
        }
    }
    // Drives in a world direction (x, z) for n frames, then lets go.
    void drive(float x, float z, int n) {
        JoyStick::startDir({0, 0});
        JoyStick::moveDir({x * 40.0f, -z * 40.0f});
        play(n);
        JoyStick::endDir();
        play(2);
    }
    glm::vec3 hole() const { return stage->mainRole->transform().position(); }
    std::string where() const {
        const glm::vec3 p = hole();
        return "hole at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    }
};

TEST_F(StageRound, FirstCommonStageFromTheFirstPropToTheNextView) {
    startStage();
    ASSERT_EQ(viewName(), "common_stage1");
    auto* real = stage->holeReal();
    auto* machine = viewObj()->getComponentInChildren<MoneyMachineScript>(true);
    ASSERT_TRUE(real && machine);
    EXPECT_EQ(machine->stageRef.get(), stage);
    const ItemMoney start = mgrGame::getPlayerItemMoney();

    // Up the column of three props: the hole is full.
    drive(0, 1, 28);
    play(60);
    EXPECT_EQ(real->eatedObjectList.size(), 3u) << where();
    EXPECT_TRUE(real->isCapacityFull());
    EXPECT_TRUE(stage->nextStageViewObject) << "preloaded at 5 %";

    // On into the money machine: the load is sold and printed as bills.
    drive(0, 1, 62);
    play(150);
    EXPECT_TRUE(real->bMoneyMachineHited) << where();
    EXPECT_TRUE(real->eatedObjectList.empty());
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), start); // paid only when the bills are collected

    // Back over the grid in front of the machine: the bills pay. Then up again to the
    // row of three.
    drive(0, -1, 62);
    play(80);
    drive(0, 1, 30);
    const ItemMoney afterBills = mgrGame::getPlayerItemMoney();
    // Stage 1 prices: 1 + 1 + 5.
    EXPECT_EQ(mgrGame::subItemMoneyPrice(afterBills, start), (ItemMoney{7, ""})) << where();

    // Left along the row of three: enough eaten for the letters.
    drive(-1, 0, 50);
    play(40);
    auto* lv = viewObj()->getComponent<LevelViewScript>();
    EXPECT_TRUE(lv->nextContainerObject->activeSelf()) << where();

    // Up into the letters: two go in, and ten seconds later the stage ends.
    drive(0, 1, 38);
    play(40);
    EXPECT_EQ(stage->nextEatedCount, 2) << where();
    EXPECT_FALSE(stage->bMovingToNext);
    for (int i = 0; i < 600 && !stage->bMovingToNext; ++i) play(1);
    ASSERT_TRUE(stage->bMovingToNext);
    EXPECT_EQ(mgrGame::getCurrStageId(), 2);

    // Over to the bridge; the result panel offers ten times the stage price.
    std::shared_ptr<PanelResultSuccess> panel;
    for (int i = 0; i < 300 && !(panel && panel->isLoaded()); ++i) {
        play(1);
        panel = Director::findPanel<PanelResultSuccess>();
    }
    ASSERT_TRUE(panel && panel->isLoaded());
    const auto price = mgrGame::getItemMoneyPriceByStageAndItemType(1, 3, 1);
    const ItemMoney reward = mgrGame::adaptItemMoneyPrice(price->pirce * 10, price->unit);
    EXPECT_EQ(panel->labelRewardNum->text(), PanelResultSuccess::rewardText(reward));
    panel->on_click_buttonOk();
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), mgrGame::addItemMoneyPrice(afterBills, reward));

    // Across the bridge into the next view, waiting for continue.
    progress_test::MessageLog msgs({"MSG_SHOW_CONTINUE_UI"});
    for (int i = 0; i < 300 && !stage->bWaitStartGame; ++i) play(1);
    ASSERT_TRUE(stage->bWaitStartGame);
    EXPECT_EQ(viewName(), "common_stage2");
    EXPECT_EQ(msgs.count("MSG_SHOW_CONTINUE_UI"), 1u);
    QKEventDispatcher::DispatchEvent("MSG_TOUCH_CONTINUE_BTN");
    play(30); // past the record's write tick
    EXPECT_FALSE(stage->bWaitStartGame);
    EXPECT_NEAR(glm::length(hole()), 0.0f, 1e-3f);

    // The progression state and the save file agree.
    const ItemMoney total = mgrGame::getPlayerItemMoney();
    const auto file = dataDir() / "game" / FileRecord::RECORD_FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto record = kestle::Json::parse(Tools::ReadAllText(file.string()));
    ASSERT_TRUE(record.contains(mgrGame::SAVE_KEY));
    const auto save = kestle::Json::parse(record[mgrGame::SAVE_KEY].get<std::string>());
    EXPECT_EQ(save["modeToStageIdDict"]["0"], "2");
    EXPECT_FLOAT_EQ(save["playerItemMoney"]["pirce"].get<float>(), total.pirce);
    const auto& unit = save["playerItemMoney"]["unit"]; // plain units may be stored as null
    EXPECT_EQ(unit.is_string() ? unit.get<std::string>() : std::string(), total.unit);
}

} // namespace
