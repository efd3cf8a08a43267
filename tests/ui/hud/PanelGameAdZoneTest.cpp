// A capacity zone's offer over the game's own base stage, physics and popup: the hole
// drives into the zone, the capacity offer opens from its package, its ad is watched
// on the demo channel, and the main game panel's handler doubles the capacity once;
// the full hole opens again.
#include "tests/ui/hud/HudFixture.h"

#include "ui/panels/offers/OfferPanels.h"
#include "ui/panels/offers/PanelLevelupCapacity.h"

#include "gameplay/adzones/AdOfferHitAreas.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/stageBase.h"
#include "platform/kestle/Template.h"
#include "progress/mItem.h"

namespace hud_test {
namespace {

class CapacityZoneRound : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        GameStatistics::sendGate = nullptr;
        GameStatistics::test_data.clear();
        db::cop_db::b_show_hit_stage_levelup_area = 1;
        offer_panels::registerOpeners();
    }
    void TearDown() override {
        db::cop_db::b_show_hit_stage_levelup_area = 0;
        HudTest::TearDown();
    }
};

TEST_F(CapacityZoneRound, HoleDrivesIntoTheZoneAndTheWatchedAdDoublesItsCapacityOnce) {
    setActive({"add_capacity", "infinite_capacity"});
    mgrGame::usingModeId = 0;
    openGame();
    ASSERT_TRUE(panel->stageObject);
    auto* stage = panel->stageObject->getComponent<stageBase>();
    ASSERT_TRUE(stage && stage->mainRole);
    playerHoleRealScript* real = stage->holeReal();
    ASSERT_TRUE(real);
    frames(10);

    // The hole carries as many objects as its capacity: it is full.
    const float capacity = mgrGame::getHoleCapaticty();
    ASSERT_EQ(capacity, 100.0f);
    std::vector<kestle::GameObject*> load;
    for (int i = 0; i < 100; ++i) {
        auto* o = kestle::GameObject::create("load");
        o->setActive(false);
        real->eatedObjectList.emplace_back(o->addComponent<EatableObjectScript>());
        load.push_back(o);
    }
    real->adaptHoleCapacity();
    ASSERT_TRUE(real->isCapacityFull());

    // A capacity zone a few units ahead; the hole drives along x into it.
    std::string error;
    auto tmpl = kestle::Template::load("Assets/Game/res/adzones/AdCapacityHitArea.prefab", &error);
    ASSERT_TRUE(tmpl) << error;
    kestle::GameObject* zoneObj = tmpl->instantiate();
    const glm::vec3 start = stage->mainRole->transform().position();
    zoneObj->transform().setPosition(start + glm::vec3(6, 0, 0));
    ASSERT_TRUE(zoneObj->getComponent<AdCapacityHitArea>());
    std::shared_ptr<PanelLevelupCapacity> offer;
    for (int i = 0; i < 120 && !(offer && offer->isLoaded()); ++i) {
        glm::vec3 p = stage->mainRole->transform().position();
        if (p.x < start.x + 6) stage->mainRole->transform().setPosition(p + glm::vec3(0.1f, 0, 0));
        frame();
        offer = Director::findPanel<PanelLevelupCapacity>();
    }
    ASSERT_TRUE(offer && offer->isLoaded()) << "the hole at x " << stage->mainRole->transform().position().x;

    progress_test::MessageLog msgs({"MSG_AD_DOUBLE_HOLE_CAPACITY", "MSG_AD_INFINITE_HOLE_CAPACITY"});
    ASSERT_TRUE(offer->button_ad);
    offer->button_ad->emit(wexa::EventType::Click);
    std::weak_ptr<PanelLevelupCapacity> weakOffer = offer;
    offer.reset();
    seconds(2.0f); // the demo channel answers after a second; the popup closes

    EXPECT_TRUE(weakOffer.expired() || weakOffer.lock()->isDisposed());
    EXPECT_EQ(msgs.names, std::vector<std::string>{"MSG_AD_DOUBLE_HOLE_CAPACITY"});
    EXPECT_EQ(mItem::Inst->getItemAmount("701"), 0);
    EXPECT_EQ(mgrGame::getHoleCapaticty(), capacity + 20.0f);
    EXPECT_FALSE(real->isCapacityFull());
    int rewards = 0;
    for (const auto& [key, count] : GameStatistics::test_data)
        if (key.rfind("commonEvent-90000-", 0) == 0) rewards += count;
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
    real->eatedObjectList.clear();
}

} // namespace
} // namespace hud_test
