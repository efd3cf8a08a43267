// The skin showcases: equipping an owned skin, the unlock ad of a locked one and which
// ad results it acts on, refused skin ids and model addresses, the pooled or loaded
// model that turns on the stand, the badge, and the random showcase's pick and colour.
#include "AdZoneFixture.h"

#include "gameplay/showcase/AdSkinHolder.h"
#include "gameplay/showcase/AdSkinRandomHolder.h"
#include "gameplay/showcase/SkinModelAddress.h"

#include "services/adv/mgrAdv.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Material.h"
#include "platform/kestle/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using gameplay_test::AdZoneFixture;
using kestle::GameObject;
using progress_test::MessageLog;

class Showcase : public AdZoneFixture {
protected:
    // A showcase built like its template: the component added to an inactive object,
    // its fields set, then the object activated (creation runs with the fields set).
    template <class T = AdSkinHolder>
    T* showcase(int skinId, const std::string& name = "showcase") {
        auto* o = GameObject::create(name);
        o->setActive(false);
        stand = GameObject::create("Stand", o);
        badge = GameObject::create("AdIcon", o);
        auto* s = o->addComponent<T>();
        s->skinId = skinId;
        s->contentObject = kestle::Handle<GameObject>(stand);
        s->adIconObject = kestle::Handle<GameObject>(badge);
        o->setActive(true);
        return s;
    }
    static AdvUserData unlockRequest(const std::string& id) { return AdvUserData{"unlock_skin", id}; }
    // Models load from the bundles this build packed.
    void startBundles() {
        AssetBundleManager::Create();
        bool ready = false;
        AssetBundleManager::Inst->Initialize(AppConst::PublishAssetDirName, [&ready] { ready = true; });
        for (int i = 0; i < 10 && !ready; ++i) step();
        ASSERT_TRUE(ready);
        mgrDownload::create();
        mgrDownload::startDownload();
    }
    void TearDown() override {
        ResLoader::reset();
        AssetBundleManager::reset();
        AdZoneFixture::TearDown();
    }
    // A model waiting in the pool for the skin.
    GameObject* pooledModel(int skinId) {
        auto* model = GameObject::create("pooledModel" + std::to_string(skinId));
        model->setActive(false);
        Pool::Inst().putByKey("skinId" + std::to_string(skinId), std::static_pointer_cast<GameObject>(model->shared_from_this()));
        return model;
    }

    GameObject* stand = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(Showcase, OwnedSkinIsEquippedOnEntry) {
    mgrGame::unlockSkinById(602);
    auto* s = showcase(602);
    MessageLog msgs({BASE_MSG::MSG_USING_SKIN_CHANGED});
    s->onContactBegin(*stranger);
    EXPECT_FALSE(mgrGame::isUsingSkinId(602));
    s->onContactBegin(*holeCheck);
    EXPECT_TRUE(mgrGame::isUsingSkinId(602));
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
    pump();
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_USING_SKIN_CHANGED), 1u);
    EXPECT_FALSE(stand->activeSelf()); // the worn skin leaves its stand
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Showcase, EquippingAtOneShowcaseShowsTheStandOfTheSkinWornBefore) {
    mgrGame::unlockSkinById(602);
    mgrGame::unlockSkinById(603);
    mgrGame::setUsingSkinId(603);
    auto* first = showcase(603, "first");
    auto* firstStand = stand;
    auto* second = showcase(602, "second");
    pump();
    EXPECT_FALSE(firstStand->activeSelf());
    second->onContactBegin(*holeCheck);
    pump();
    EXPECT_TRUE(firstStand->activeSelf());
    EXPECT_FALSE(stand->activeSelf());
    (void)first;
}

TEST_F(Showcase, LockedSkinStartsItsUnlockAdAtEveryEntry) {
    auto* s = showcase(602);
    EXPECT_TRUE(badge->activeSelf());
    s->onContactBegin(*holeCheck);
    s->onContactEnd(*holeCheck);
    s->onContactBegin(*holeCheck);
    EXPECT_EQ(mgrAdv::pendingRequests(), 2);
    EXPECT_EQ(s->openRequests().size(), 2u);
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(602));
    EXPECT_FALSE(mgrGame::isUsingSkinId(602));
}

TEST_F(Showcase, OwnSuccessUnlocksAndEquipsOnce) {
    auto* s = showcase(602);
    s->onContactBegin(*holeCheck);
    MessageLog msgs({BASE_MSG::MSG_USING_SKIN_CHANGED});
    answerAd(unlockRequest("602"));
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(602));
    EXPECT_TRUE(mgrGame::isUsingSkinId(602));
    EXPECT_TRUE(s->openRequests().empty());
    // The same result again answers no open request; and the success message sent
    // again outside an ad result is no request of this showcase.
    answerAd(unlockRequest("602"));
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, unlockRequest("602"));
    pump();
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_USING_SKIN_CHANGED), 1u);
}

TEST_F(Showcase, RewardAlreadyAppliedByTheOwningHandlerIsNotAppliedAgain) {
    // The main game panel registers first and applies "unlock_skin" from the parameter.
    MessageLog msgs({BASE_MSG::MSG_USING_SKIN_CHANGED});
    int unlockedByPanel = 0;
    struct Panel : IEventListener {
        bool isListenerValid() override { return true; }
    } panel;
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, &panel, [&](const std::any& d) {
        auto e = std::any_cast<AdvUserData>(d);
        if (e.advName != "unlock_skin" || !e.param) return;
        mgrGame::unlockSkinById(std::stoi(*e.param));
        mgrGame::setUsingSkinId(std::stoi(*e.param));
        ++unlockedByPanel;
    });
    auto* s = showcase(602);
    s->onContactBegin(*holeCheck);
    answerAd(unlockRequest("602"));
    pump();
    EXPECT_EQ(unlockedByPanel, 1);
    EXPECT_TRUE(mgrGame::isUsingSkinId(602));
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_USING_SKIN_CHANGED), 1u); // the panel's, none from the showcase
    EXPECT_TRUE(s->openRequests().empty());
}

TEST_F(Showcase, AnotherRequestsSuccessChangesNothing) {
    auto* s = showcase(602);
    // A skin shop asks for the same skin; the showcase has asked for nothing.
    ASSERT_TRUE(mgrAdv::dispatchAdv("unlock_skin", std::string("602")));
    answerAd(unlockRequest("602"));
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(602));
    EXPECT_FALSE(mgrGame::isUsingSkinId(602));

    // With its own request open, another requester's success for another skin, and a
    // failure of its own, change nothing either.
    s->onContactBegin(*holeCheck);
    ASSERT_TRUE(mgrAdv::dispatchAdv("unlock_skin", std::string("603")));
    answerAd(unlockRequest("603"));
    answerAd(unlockRequest("602"), 0);
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(602));
    EXPECT_FALSE(mgrGame::isUsingSkinId(602));
}

TEST_F(Showcase, SkinWithoutRowIsRefused) {
    auto* s = showcase(999);
    runFrames(2);
    s->onContactBegin(*holeCheck);
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
    EXPECT_FALSE(mgrGame::isUsingSkinId(999));
    EXPECT_FALSE(s->skinObject);
    EXPECT_EQ(log().count("skin 999 has no row in skin_template_db"), 1u);
}

TEST(SkinModelAddress, OnlyPlainAddressesUnderAssetsAreAccepted) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"Assets/Game/res/skin/601.prefab", true},
        {"Assets/Game/res/Money.prefab", true},
        {"", false},
        {"Assets/", false},
        {"Assets/Game/../../etc/passwd", false},
        {"Assets/..", false},
        {"/etc/passwd", false},
        {"Game/res/skin.prefab", false},
        {"https://example.invalid/Assets/skin.prefab", false},
        {"file:Assets/skin.prefab", false},
        {"C:/Assets/skin.prefab", false},
        {"Assets\\Game\\skin.prefab", false},
        {"Assets//etc/skin.prefab", false},
        {"Assets/Game/res/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(showcase::isSafeModelAddress(c.address), c.ok) << c.address;
}

TEST_F(Showcase, UnsafeModelAddressIsNotLoaded) {
    auto doc = kestle::Json::parse(gameplay_test::gameplayConfig());
    doc["adv_db"] = {{"unlock_skin", {{"advName", "unlock_skin"}, {"advType", "video"}, {"defaultRate", 100}}}};
    doc["skin_template_db"] = {{"602", {{"id", "602"}, {"prefab", "Assets/../../secret.prefab"}}}};
    progress_test::loadConfig(doc.dump());
    mgrDownload::create();
    mgrDownload::startDownload();
    auto* s = showcase(602);
    runFrames(30);
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
    EXPECT_FALSE(s->skinObject);
    EXPECT_TRUE(log().contains("Assets/../../secret.prefab"));
    // The showcase still works: the skin is a row, so its ad can be asked for.
    s->onContactBegin(*holeCheck);
    EXPECT_EQ(mgrAdv::pendingRequests(), 1);
}

// The angle (degrees) of a rotation.
float turnOf(const glm::quat& q) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w)))); }

TEST_F(Showcase, PooledModelIsReusedAndTurns) {
    auto* model = pooledModel(602);
    mgrDownload::create();
    mgrDownload::startDownload();
    auto* s = showcase(602);
    runFrames(1);
    ASSERT_EQ(s->skinObject.get(), model);
    EXPECT_EQ(model->parent(), stand);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());

    // Sampled every 2.5 s the stand keeps turning (a shortest-way turn to 360 would
    // leave it still).
    float last = 0;
    for (int i = 0; i < 3; ++i) {
        runFrames(150);
        const float turn = turnOf(model->transform().localRotation());
        EXPECT_GT(std::abs(turn - last), 20.0f) << "sample " << i;
        last = turn;
    }
}

TEST_F(Showcase, ModelIsLoadedByAddressUnderTheStand) {
    startBundles();
    auto* s = showcase(602);
    for (int i = 0; i < 60 && !s->skinObject; ++i) runFrames(1);
    ASSERT_TRUE(s->skinObject);
    EXPECT_EQ(s->skinObject->parent(), stand);
    EXPECT_TRUE(s->skinObject->activeSelf());
}

TEST_F(Showcase, ModelArrivingAfterTheShowcaseIsGoneIsNotBuilt) {
    startBundles();
    mgrDownload::stopDownload();
    auto* s = showcase(602);
    runFrames(1); // the load is queued, the queue held
    ASSERT_FALSE(mgrDownload::downloadQueneDict.empty());
    kestle::destroy(&s->gameObject());
    runFrames(1);
    mgrDownload::startDownload();
    runFrames(60);
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
    EXPECT_EQ(kestle::GameObject::find("Money"), nullptr);
}

TEST_F(Showcase, ModelGoesBackToThePoolWhenTheShowcaseIsRemoved) {
    auto* model = pooledModel(602);
    auto* s = showcase(602);
    runFrames(1);
    ASSERT_EQ(s->skinObject.get(), model);
    kestle::destroy(s);
    runFrames(1);
    EXPECT_EQ(Pool::Inst().countByKey("skinId602"), 1u);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->parent(), nullptr);
}

TEST_F(Showcase, BadgeHidesOnceTheSkinsItemIsOwned) {
    showcase(602);
    runFrames(1);
    EXPECT_TRUE(badge->activeSelf());
    mItem::Inst->setItem("602", 1); // unlocked elsewhere
    runFrames(1);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Showcase, RandomShowcaseIdleWithTheSwitchOffOrEverySkinOwned) {
    auto* off = showcase<AdSkinRandomHolder>(0, "off");
    runFrames(1);
    EXPECT_FALSE(off->gameObject().activeSelf());
    EXPECT_EQ(off->skinId, 0);

    db::cop_db::b_stage_recommand_free_skin = 1;
    mgrGame::unlockSkinById(602);
    mgrGame::unlockSkinById(603);
    auto* none = showcase<AdSkinRandomHolder>(0, "none");
    runFrames(1);
    EXPECT_FALSE(none->gameObject().activeSelf());
    none->onContactBegin(*holeCheck);
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
}

TEST_F(Showcase, RandomShowcasePicksALockedSkinAndTintsTheCover) {
    db::cop_db::b_stage_recommand_free_skin = 1;
    pooledModel(602);
    pooledModel(603);
    auto* o = GameObject::create("random");
    o->setActive(false);
    auto* cover = GameObject::create("HoleCover", o);
    cover->addComponent<kestle::MeshRenderer>()->setSharedMaterial(std::make_shared<kestle::Material>());
    auto* s = o->addComponent<AdSkinRandomHolder>();
    s->holeCoverObject = kestle::Handle<GameObject>(cover);
    o->setActive(true);
    ASSERT_TRUE(s->skinId == 602 || s->skinId == 603);
    runFrames(1);
    const auto c = cover->getComponent<kestle::MeshRenderer>()->material()->color;
    if (s->skinId == 602) EXPECT_NEAR(c.b, 51.0f / 255.0f, 1e-4f);
    else EXPECT_NEAR(c.b, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Its entry asks for the ad of the skin it picked.
    s->onContactBegin(*holeCheck);
    EXPECT_EQ(mgrAdv::pendingRequests(), 1);
}

} // namespace
