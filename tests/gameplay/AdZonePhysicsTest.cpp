// The zones and showcases in the real physics world, built from their templates: the
// hole drives through a capacity zone and the offer opens once, staying inside opens
// nothing more, and driving back through within the cooldown opens nothing.
#include "AdZoneFixture.h"

#include "gameplay/adzones/AdOfferHitAreas.h"
#include "gameplay/showcase/AdSkinHolder.h"

#include "services/adv/mgrAdv.h"
#include "progress/mgrGame.h"

#include "framework/utils/Tools.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

namespace {

using gameplay_test::AdZoneFixture;
using kestle::GameObject;

class ZonePhysics : public AdZoneFixture {
protected:
    void SetUp() override {
        AdZoneFixture::SetUp();
        auto* trigger = static_cast<kestle::SphereCollider*>(holeCheck);
        trigger->setRadius(1.2f);
        trigger->setIsTrigger(true);
        auto* body = holeCheck->gameObject().addComponent<kestle::RigidBody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        holeObj->transform().setPosition({-8, 0, 0});
    }

    GameObject* place(const std::string& address, glm::vec3 at) {
        std::string error;
        auto t = kestle::Template::load(address, &error);
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        auto* o = t->instantiate();
        o->transform().setPosition(at);
        return o;
    }

    // Drives the hole along x to `toX` at 6 units a second, one physics step a frame.
    void driveTo(float toX) {
        const float step = 6.0f * 0.02f;
        for (int i = 0; i < 400; ++i) {
            glm::vec3 p = holeObj->transform().position();
            if (std::abs(p.x - toX) < step) break;
            p.x += p.x < toX ? step : -step;
            holeObj->transform().setPosition(p);
            runFrames(1, 0.02f);
            pump();
        }
    }
};

TEST_F(ZonePhysics, HoleDrivingIntoACapacityZoneOpensTheOfferOnce) {
    auto* zoneObj = place("Assets/Game/res/adzones/AdCapacityHitArea.prefab", {0, 0, 0});
    ASSERT_TRUE(zoneObj);
    auto* zone = zoneObj->getComponent<AdCapacityHitArea>();
    ASSERT_TRUE(zone);

    driveTo(0); // into the zone, and stay a while
    for (int i = 0; i < 50; ++i) runFrames(1, 0.02f);
    EXPECT_EQ(openedCount("PanelLevelupCapacity"), 1u);
    EXPECT_TRUE(zone->bHited);
    EXPECT_EQ(mgrGame::lastHitStageAdCapacityAreaTime, Tools::nowSecond());

    driveTo(8); // out, then back through within the cooldown
    EXPECT_FALSE(zone->bHited);
    driveTo(-8);
    EXPECT_EQ(openedCount("PanelLevelupCapacity"), 1u);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ZonePhysics, EveryZoneAndShowcaseTemplateBuilds) {
    const std::pair<const char*, const char*> templates[] = {
        {"Assets/Game/res/adzones/AdAddTimeHitArea.prefab", "AdAddTimeHitArea"},
        {"Assets/Game/res/adzones/AdCapacityHitArea.prefab", "AdCapacityHitArea"},
        {"Assets/Game/res/adzones/AdScaleHitArea.prefab", "AdScaleHitArea"},
        {"Assets/Game/res/adzones/AdSpeedHitArea.prefab", "AdSpeedHitArea"},
        {"Assets/Game/res/adzones/AdPrizeHitArea.prefab", "AdPrizeHitArea"},
        {"Assets/Game/res/adzones/AdDonutTipHitArea.prefab", "AdDonutTipHitArea"},
        {"Assets/Game/res/adzones/AdDonutTipUpgradeArea.prefab", "AdDonutTipUpgradeArea"},
        {"Assets/Game/res/showcase/AdSkinHolder.prefab", "AdSkinHolder"},
        {"Assets/Game/res/showcase/AdSkinRandomHolder.prefab", "AdSkinRandomHolder"},
    };
    float x = 20;
    for (const auto& [address, component] : templates) {
        auto* o = place(address, {x += 10, 0, 6});
        ASSERT_TRUE(o) << address;
        EXPECT_TRUE(o->getComponent(component)) << address;
        // The trigger sits where the template is placed.
        auto* trigger = o->getComponent<kestle::BoxCollider>();
        ASSERT_TRUE(trigger && trigger->isTrigger()) << address;
        const glm::vec3 centre = o->transform().transformPoint(trigger->center());
        EXPECT_NEAR(centre.x, x, 1e-4f) << address;
        EXPECT_NEAR(centre.z, 6.0f, 1e-4f) << address;
    }
    // The fixed showcase names a skin of the table and its stand and badge.
    auto* holder = GameObject::find("AdSkinHolder")->getComponent<AdSkinHolder>();
    EXPECT_EQ(holder->skinId, 602);
    EXPECT_TRUE(holder->contentObject);
    EXPECT_TRUE(holder->adIconObject);
}

TEST_F(ZonePhysics, HoleDrivingIntoALockedShowcaseAsksForItsSkin) {
    auto* o = place("Assets/Game/res/showcase/AdSkinHolder.prefab", {0, 0, 0});
    ASSERT_TRUE(o);
    driveTo(0);
    EXPECT_EQ(mgrAdv::pendingRequests(), 1);
    answerAd(AdvUserData{"unlock_skin", std::string("602")});
    EXPECT_TRUE(mgrGame::isUsingSkinId(602));
}

} // namespace
