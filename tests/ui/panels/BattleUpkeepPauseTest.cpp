// The battle view's upkeep tick holds while the revive offer is open: a computer hole the
// player swallowed stays dead while the popup is on screen, and comes back within its
// delay once the popup has gone.
#include "tests/modes/ModeViewFixture.h"

#include "ui/panels/offers/PanelSuperRevive.h"

#include "modes/battle/LevelViewScriptBattle.h"
#include "modes/battle/enemyHoleRealScript.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/hole/playerHoleRealScript.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Engine.h"
#include "platform/wexa/Package.h"

namespace {

// The initialiser runs before main and uses the comma operator to register the reset and still
// yield a value. It keeps eatables of one test from staying in the active set for the next.
const bool kUpkeepStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);

class BattleUpkeep : public modes_test::ModeViewFixture {
protected:
    void SetUp() override {
        StageViewsFixture::SetUp();
        useMode(13, R"("65001": {"id": "65001", "mode": 13, "currModeStageRealId": "1", "openYear": 2020,
                    "openMonth": 1, "openDay": 1, "prefabName": "DuiZhan_stage1"})",
                R"("enemy_name_db": {"1": {"id": "1", "name": "a"}})");
        // The answer is posted to the engine instead of given within the call, so a panel finishes
        // loading only when frames run. done receives false if the package cannot be added.
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
    }
    void TearDown() override {
        // The loader is static and would otherwise outlast this test.
        ViewBase::setPackageLoader(nullptr);
        StageViewsFixture::TearDown();
    }
};

TEST_F(BattleUpkeep, ADeadHoleStaysDeadWhileTheReviveOfferIsOpen) {
    startStage();
    QKEventDispatcher::DispatchEvent("MSG_DUI_ZHAN_START");
    frames(2);
    auto* view = viewObj()->getComponent<LevelViewScriptBattle>();
    ASSERT_TRUE(view);
    auto* a = view->enemyHoleObjectList.front().get();
    ASSERT_TRUE(a);
    mgrGame::setHoleRealScaleLevel(3);
    a->stopMove();
    // Level 0 against the player's level 3, on the player's own position and no longer moving: the
    // hole is swallowed within the next frames.
    a->enemyLv = 0;
    a->transform().setPosition(stage->holeReal()->transform().position());
    frames(4);
    ASSERT_TRUE(a->bCanRevive);

    auto popup = Director::openPanel<PanelSuperRevive>();
    for (int i = 0; i < 60 && !popup->isLoaded(); ++i) frames(1);
    ASSERT_TRUE(Director::findPanelByName("PanelSuperRevive"));
    wait(12.0f); // longer than any revive delay
    // bCanRevive marks a dead hole that waits for its return, and its object is inactive
    // meanwhile. Both must be unchanged after 12 s under the popup.
    EXPECT_TRUE(a->bCanRevive);
    EXPECT_FALSE(a->gameObject().activeSelf());

    popup->close(true);
    frames(2);
    // With the popup gone, 11 s are enough for the upkeep to bring the hole back, which clears the
    // flag and activates the object.
    wait(11.0f);
    EXPECT_FALSE(a->bCanRevive);
    EXPECT_TRUE(a->gameObject().activeSelf());
}

} // namespace
