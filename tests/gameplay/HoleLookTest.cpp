// The hole's look: the guide arrows (upgrade affordability over the three level tables,
// the special modes, the stage-end arrow over the others, the money arrow), the boss
// magnet's capsule radius, the skin model pool and stale loads, the cleaner skin outside
// its mode, the mode bodies and eat checks, effects that fail to load, and the ring.
#include "MoneyFixture.h"

#include "gameplay/hole/ProgressUnlockScript.h"
#include "gameplay/props/NextWordScript.h"
#include "gameplay/stage/LevelViewScript.h"

#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/pool/Pool.h"
#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/physics/CapsuleCollider.h"

namespace {

using gameplay_test::MoneyFixture;
using kestle::GameObject;
using kestle::Handle;

// Only the addresses are fixed here. Nothing stands behind them until a test calls cacheTemplate,
// so wearing a skin without that call goes through the download queue and fails there.
constexpr const char* kSkinA = "Assets/Game/res/skin/skinA";
constexpr const char* kSkinB = "Assets/Game/res/skin/skinB";
constexpr const char* kSkinCleaner = "Assets/Game/res/skin/skinCleaner";
// An effect: a root whose first child carries the particle system.
constexpr const char* kEffect = R"({"name": "eff", "children": [{"name": "ps", "components": [{"type": "ParticleSystem"}]}]})";

// Builds on the money config, so the prices used by the arrow cases come from there. Rows 602 to
// 604 get models, and 605 gets an address with ".." in it that has to be refused.
std::string lookConfig() {
    auto doc = kestle::Json::parse(gameplay_test::moneyConfig());
    doc["skin_template_db"]["602"]["prefab"] = kSkinA;
    doc["skin_template_db"]["603"]["prefab"] = kSkinB;
    doc["skin_template_db"]["603"]["r"] = 255;
    doc["skin_template_db"]["603"]["g"] = 0;
    // The cover test compares the blue channel with 51 / 255, a value that neither a white nor a
    // black default could match by chance.
    doc["skin_template_db"]["603"]["b"] = 51;
    doc["skin_template_db"]["604"] = {{"id", "604"}, {"prefab", kSkinCleaner}, {"bCleaner", true}};
    doc["skin_template_db"]["605"] = {{"id", "605"}, {"prefab", "Assets/../outside"}};
    // The item starts with a count of 1, so a test that wants the hole without it must set the
    // count to 0 itself.
    doc["item_db"]["830"] = {{"id", "830"}, {"initCount", 1}};
    // Four points finish level 0 in the ring test: two type-1 objects give 2 of 4, and one type-2
    // object brings the other 2.
    doc["hole_scale_db"]["1"]["fishBossUpgradeNeedExp"] = 4;
    doc["hole_scale_db"]["0"]["pointLightRange"] = 3;
    doc["hole_scale_db"]["1"]["pointLightRange"] = 5;
    return doc.dump();
}

// Puts a template into the resource cache, so that a later load of the address is answered without
// a real asset. The ASSERT leaves only this helper when the JSON is bad; the calling test goes on
// and fails at its own checks.
void cacheTemplate(const std::string& address, const char* json) {
    std::string error;
    auto t = kestle::Template::fromJson(kestle::Json::parse(json), address, &error);
    ASSERT_TRUE(t) << error;
    // The key has to be derived through ResLoader in the same way as for a real load, otherwise
    // the entry would sit in the cache without being found.
    const auto key = ResLoader::getObjectCacheKey(address, ResLoader::getAssetNameByKey(address));
    ResLoader::OBJECT_CACHE[key] = ResObject{ResLoader::getAssetBundleNameByKey(address), std::make_shared<res::TemplateAsset>(t)};
}

class HoleLook : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        // The extended config replaces the one of the base fixture before the hole is made, so the
        // hole starts with the skins, the magnet item and the light ranges of lookConfig.
        progress_test::loadConfig(lookConfig());
        mgrDownload::create();
        mgrDownload::startDownload();
        stage = GameObject::create("stage");
        hole = makeHole(stage);
        // Each part hangs under the hole's own object. The lambda returns a Handle, which turns
        // empty when the object is destroyed, where a raw pointer would dangle.
        auto child = [this](const char* name) {
            auto* o = GameObject::create(name, &hole->gameObject());
            return Handle<GameObject>(o);
        };
        hole->upgradeIndicatorObject = child("upgradeArrow");
        hole->moneyIndicatorObject = child("moneyArrow");
        hole->nextIndicatorObject = child("nextArrow");
        // The arrows start hidden, so an arrow found active later was switched on by the hole or
        // by the test itself.
        for (auto* h : {&hole->upgradeIndicatorObject, &hole->moneyIndicatorObject, &hole->nextIndicatorObject})
            (*h)->setActive(false);
        hole->holeCoverObject = child("cover");
        auto* cover = hole->holeCoverObject->addComponent<kestle::MeshRenderer>();
        // The cover needs a material of its own, because wearing a skin writes the skin's colour
        // there and the pool test reads it back.
        cover->setSharedMaterial(std::make_shared<kestle::Material>());
        hole->tornadoObject = child("tornado");
        hole->tornadoOwnSkinObject = child("tornadoOwn");
        hole->cleanerObject = child("cleaner");
        hole->cleanerOwnSkinObject = child("cleanerOwn");
        hole->ufoObject = child("ufo");
        hole->UFOOwnSkinObject = child("ufoOwn");
        hole->hitCheckActiveRigidCheckObject = child("plainCheck");
        hole->hitCheckTornadoRigidCheckObject = child("tornadoCheck");
        hole->hitCheckCleanerRigidCheckObject = child("cleanerCheck");
        hole->hitCheckUFORigidCheckObject = child("ufoCheck");
        hole->ActiveRigidCheckObject = child("attract");
        capsule = hole->ActiveRigidCheckObject->addComponent<kestle::CapsuleCollider>();
        capsule->setIsTrigger(true);
        auto* lightObj = GameObject::create("light", &hole->gameObject());
        hole->holePointLightObject = Handle<kestle::Light>(lightObj->addComponent<kestle::Light>());
        runFrames(1); // start
    }
    void TearDown() override {
        // The download queue and the resource cache are static and outlive the fixture. Without
        // the two resets, a template cached by one test would answer a load that the next test
        // expects to fail.
        mgrDownload::reset();
        ResLoader::reset();
        MoneyFixture::TearDown();
    }
    // The money of the player set to `amount` of `unit`, counted as earned when `earned`.
    void setMoney(float amount, const std::string& unit, bool earned) {
        // Taking away the whole balance first makes the result exactly the requested amount,
        // whatever an earlier case left behind.
        mgrGame::subPlayerMoney(mgrGame::getPlayerItemMoney());
        mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(amount, unit));
        pump();
        // This has to come after the pump: the messages of the money just added are delivered by
        // then and cannot raise the flag again.
        if (!earned) hole->bShowUpgradeOnce = false;
    }
    // Calls the refresh directly instead of waiting for the delayed reaction to the changed id, so
    // a cached model is already on the hole when this returns.
    void wear(int skinId) {
        mgrGame::setUsingSkinId(skinId);
        hole->refreshUsingSkin();
    }
    void loop() { runFrames(7); } // more than 0.1 s: one pass of the arrow loop

    GameObject* stage = nullptr;
    playerHoleRealScript* hole = nullptr;
    // Belongs to the attract child and is kept only to read the radius; it is valid as long as
    // that child exists.
    kestle::CapsuleCollider* capsule = nullptr;
};

// --- guide arrows ------------------------------------------------------------------------

struct UpgradeCase {
    const char* name;
    int mode;
    int stage;       // current stage of the mode
    int speedUps;    // speed levels bought
    // Counts are per case and not running totals: one case needs a single capacity level although
    // the case before it bought two.
    int capacityUps; // capacity levels bought
    int scaleLevel;
    float money;
    const char* unit;
    bool earned;     // money came in since the arrow was last cleared
    bool shows;
};

// The case with 150 shows that the tables are checked independently. The next speed row and the
// next scale level cost 300 each, so only the capacity row can be paid, and the arrow must still
// appear. At stage 3 the price is 9.375K, so 9.37K fails and 9.38K passes.
TEST_F(HoleLook, UpgradeArrowShowsWhenTheNextLevelOfAnyTableIsAffordable) {
    // Stage 1: the type-1 price is 1, so the next level of a table costs its ratio
    // (level 1: 15, level 6: 300). Stage 3: 625 x 15 = 9.375K.
    const UpgradeCase cases[] = {
        {"speed level 1 not yet affordable", 0, 1, 0, 0, 0, 14, "", true, false},
        {"speed level 1 affordable", 0, 1, 0, 0, 0, 15, "", true, true},
        {"not before money was earned", 0, 1, 0, 0, 0, 1000, "", false, false},
        {"speed and capacity at their last row, scale 6 costs 300", 0, 1, 6, 2, 5, 299, "", true, false},
        {"scale level 6 affordable", 0, 1, 6, 2, 5, 300, "", true, true},
        {"capacity reached after a speed row it cannot pay", 0, 1, 5, 1, 5, 150, "", true, true},
        {"big number just short", 0, 3, 0, 0, 0, 9.37f, "K", true, false},
        {"big number enough", 0, 3, 0, 0, 0, 9.38f, "K", true, true},
        {"battle mode never", 13, 1, 0, 0, 0, 1000, "", true, false},
        {"boss mode never", 14, 1, 0, 0, 0, 1000, "", true, false},
        {"saucer mode never", 19, 1, 0, 0, 0, 1000, "", true, false},
        {"main game never", 28, 1, 0, 0, 0, 1000, "", true, false},
        {"concert mode shows", 30, 1, 0, 0, 0, 1000, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage and mode come first, because the levels bought on the next lines have to count
        // for this stage and mode.
        mgrGame::_debugSetCurrentStage(c.stage, c.mode);
        mgrGame::upgradeHoleSpeedLevel(c.speedUps);
        for (int i = 0; i < c.capacityUps; ++i) mgrGame::upgradeHoleCapacityLevel(true);
        mgrGame::setHoleRealScaleLevel(c.scaleLevel);
        // All cases share one hole, so an arrow shown by the previous case is hidden by hand
        // before the next one is judged.
        hole->upgradeIndicatorObject->setActive(false);
        setMoney(c.money, c.unit, c.earned);
        loop();
        EXPECT_EQ(hole->upgradeIndicatorObject->activeSelf(), c.shows);
    }
}

// The price of the first level is 15, so 100 stays enough throughout. What changes is the pending
// flag: entering the machine clears it, and leaving does not restore it. One more unit of money is
// what brings the arrow back.
TEST_F(HoleLook, UpgradeArrowHidesInTheMachineAndWaitsForNewMoney) {
    setMoney(100, "", true);
    loop();
    ASSERT_TRUE(hole->upgradeIndicatorObject->activeSelf());
    hole->bUpgradeMachineHited = true;
    loop();
    EXPECT_FALSE(hole->upgradeIndicatorObject->activeSelf());
    hole->bUpgradeMachineHited = false;
    loop();
    EXPECT_FALSE(hole->upgradeIndicatorObject->activeSelf()) << "cleared in the machine, until money comes in";
    mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(1));
    pump();
    loop();
    EXPECT_TRUE(hole->upgradeIndicatorObject->activeSelf());
}

TEST_F(HoleLook, StageEndArrowShowsFarFromTheWordAndHidesTheOtherArrows) {
    auto* view = GameObject::create("view", stage);
    view->addComponent<LevelViewScript>();
    auto* word = GameObject::create("word", view);
    word->addComponent<NextWordScript>();
    word->transform().setPosition({0, 0, 10});
    // The level view and its word were added after the hole had started, so the hole has to look
    // them up again before it can know the target.
    hole->refreshStageMachine();
    ASSERT_TRUE(hole->currNextWordScript);

    setMoney(100, "", true);
    loop();
    ASSERT_TRUE(hole->upgradeIndicatorObject->activeSelf());
    // The word is 10 away, beyond the limit of 6, so switching the state on is enough to show the
    // arrow on the next frame.
    hole->changeNextIndicateState(true, false);
    runFrames(1);
    EXPECT_TRUE(hole->nextIndicatorObject->activeSelf());
    // The dot product of two unit vectors is the cosine of the angle between them, so above 0.99
    // means the arrow is within about 8 degrees of the direction to the word.
    EXPECT_GT(glm::dot(hole->nextIndicatorObject->transform().forward(), glm::vec3(0, 0, 1)), 0.99f) << "aimed at the word";
    hole->moneyIndicatorObject->setActive(true); // as if the hole had been full a moment ago
    // Raised by hand so that the loop has something to clear. If the flag survived, the upgrade
    // arrow could return after the stage-end arrow goes, without any new money.
    hole->bShowUpgradeOnce = true;
    loop();
    EXPECT_FALSE(hole->upgradeIndicatorObject->activeSelf());
    EXPECT_FALSE(hole->moneyIndicatorObject->activeSelf());
    EXPECT_FALSE(hole->bShowUpgradeOnce);

    word->transform().setPosition({0, 0, 5}); // within 6
    // One frame is enough here, while the other two arrows wait for a pass of the slower loop.
    // Coming close only hides the arrow and leaves the state on, which is why it returns when the
    // word moves back to 10.
    runFrames(1);
    EXPECT_FALSE(hole->nextIndicatorObject->activeSelf());
    word->transform().setPosition({0, 0, 10});
    runFrames(1);
    ASSERT_TRUE(hole->nextIndicatorObject->activeSelf());
    hole->changeNextIndicateState(false, true);
    EXPECT_FALSE(hole->nextIndicatorObject->activeSelf());
}

TEST_F(HoleLook, MoneyArrowShowsWhenFullOutsideTheMachineExceptInTheConcertMode) {
    // Three swallowed objects reach the capacity of the starting hole.
    for (int i = 0; i < 3; ++i) hole->onMsgObjectEatedSuccessed(*swallowed(1));
    ASSERT_TRUE(hole->isCapacityFull());
    loop();
    EXPECT_TRUE(hole->moneyIndicatorObject->activeSelf());
    hole->onMsgEnterMoneyMachineCollider();
    loop();
    EXPECT_FALSE(hole->moneyIndicatorObject->activeSelf());

    hole->onMsgOutMoneyMachineCollider();
    mgrGame::setUsingModeId(30);
    // Applies the full rule again for the new mode. The hole is still full afterwards, so the
    // hidden arrow is due to the mode and not to a free place.
    hole->adaptHoleCapacity();
    ASSERT_TRUE(hole->isCapacityFull());
    loop();
    EXPECT_FALSE(hole->moneyIndicatorObject->activeSelf());
}

// --- boss magnet ---------------------------------------------------------------------------

TEST(HoleMagnet, CapsuleRadiusByModeLevelAndMagnet) {
    // An empty radius means that the mode has no say over the capsule. Owning the item brings the
    // value down to 1.2: mode 14 at level 5 gives 2.2 without it and 1.2 with it, and mode 26 at
    // scale 3 drops from 2.1 to 1.2.
    struct Case {
        int mode, level;
        float holeScale;
        int magnet;
        std::optional<float> radius;
    } cases[] = {
        {14, 5, 1, 0, 2.2f},  {14, 2, 1, 0, 1.2f},  {20, 9, 1, 0, 4.2f}, {14, 5, 1, 1, 1.2f},
        {26, 5, 3, 0, 2.1f},  {28, 0, 1.8f, 0, 1.5f}, {26, 5, 3, 2, 1.2f},
        {0, 5, 1, 0, std::nullopt}, {7, 5, 1, 0, std::nullopt}, {30, 5, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        auto r = playerHoleRealScript::attractRadius(c.mode, c.level, c.holeScale, c.magnet);
        // An ASSERT and not an EXPECT, because the comparison below dereferences both optionals
        // and must not run when only one of them has a value.
        ASSERT_EQ(r.has_value(), c.radius.has_value());
        if (r) {
            EXPECT_NEAR(*r, *c.radius, 1e-5f);
        }
    }
}

TEST_F(HoleLook, MagnetSetsTheCapsuleInBossModesAndLeavesItElsewhere) {
    // 0.7 is none of the radii that the boss modes produce, so any write to the capsule in mode 0
    // would show.
    capsule->setRadius(0.7f);
    mgrGame::setUsingModeId(0);
    // Set beforehand, so the check proves that mode 0 clears the flag and does not merely leave it
    // at its initial value.
    hole->isAttract = true;
    runFrames(2);
    EXPECT_FALSE(hole->isAttract);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.7f) << "other modes leave the radius alone";

    mgrGame::setUsingModeId(14);
    mgrGame::setHoleRealScaleLevel(5);
    // The config hands out one of this item, so it is removed first. Without it the flag is on and
    // the capsule wide; with one, the flag is off and the radius falls back to 1.2.
    mItem::Inst->setItem("830", 0);
    runFrames(2);
    EXPECT_TRUE(hole->isAttract);
    EXPECT_NEAR(capsule->radius(), 2.2f, 1e-5f);
    mItem::Inst->setItem("830", 1);
    runFrames(2);
    EXPECT_FALSE(hole->isAttract);
    EXPECT_NEAR(capsule->radius(), 1.2f, 1e-5f);
}

// --- skins ---------------------------------------------------------------------------------

TEST_F(HoleLook, SkinModelsGoBackToTheirOwnPoolAndAreReused) {
    cacheTemplate(kSkinA, R"({"name": "modelA"})");
    cacheTemplate(kSkinB, R"({"name": "modelB"})");
    wear(602);
    // The raw pointer is kept to compare identity later. It stays valid after the change of skin
    // because the model is deactivated and pooled, not destroyed.
    auto* a = hole->currUsingSkinObject.get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->parent(), &hole->gameObject());
    wear(603);
    auto* b = hole->currUsingSkinObject.get();
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->activeSelf());
    // The pool key contains the skin id, so each skin has its own pool and a model of A can never
    // be handed out for B.
    EXPECT_EQ(Pool::Inst().countByKey("skinId602"), 1u);
    EXPECT_EQ(hole->holeCoverObject->getComponent<kestle::Renderer>()->material()->color.b, 51 / 255.0f)
        << "the cover takes the skin's colour";
    wear(602);
    EXPECT_EQ(hole->currUsingSkinObject.get(), a) << "A's model comes back from the pool";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Pool::Inst().countByKey("skinId603"), 1u);
    EXPECT_EQ(Pool::Inst().countByKey("skinId602"), 0u);

    kestle::destroy(hole); // the look goes: its model outlives it, in its pool
    runFrames(1);
    // The model must be detached before the hole is gone; a model still parented to the hole's
    // object would be destroyed together with it and leave a dead entry in the pool.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Pool::Inst().getByKey<GameObject>("skinId602").get(), a);
}

// Taking a skin off uses the same return to the pool as changing it. The id of the hole goes back
// to 0, so wearing 602 later counts as a change and fetches the same model again.
TEST_F(HoleLook, TakingTheSkinOffShowsTheBareHoleAndTheSkinCanBeWornAgain) {
    cacheTemplate(kSkinA, R"({"name": "modelA"})");
    wear(602);
    auto* a = hole->currUsingSkinObject.get();
    ASSERT_TRUE(a);
    wear(0); // "no skin", as the older skin list's take-off button sets
    EXPECT_FALSE(hole->currUsingSkinObject);
    EXPECT_EQ(hole->currUsingSkinId, 0);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Pool::Inst().countByKey("skinId602"), 1u);
    wear(0); // again: nothing to take off
    EXPECT_FALSE(hole->currUsingSkinObject);
    wear(602);
    EXPECT_EQ(hole->currUsingSkinObject.get(), a);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(HoleLook, StaleSkinLoadIsDiscardedInEveryMode) {
    // Both modes share one hole, so each pass begins by dropping the cached templates and the worn
    // skin. Otherwise 602 would be answered from the cache and never be late.
    for (int mode : {0, 26}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ResLoader::reset();
        hole->cleanSkin();
        mgrGame::setUsingModeId(mode);
        // With the queue stopped, the request for 602 stays open while 603 is put on, which makes
        // the order of events certain.
        mgrDownload::stopDownload();
        wear(602); // not cached: queued
        ASSERT_FALSE(hole->currUsingSkinObject);
        // Cached only after 602 was requested. The late load therefore succeeds, and nothing but
        // the check against the current skin id can keep its model from being built.
        cacheTemplate(kSkinA, R"({"name": "lateA"})");
        cacheTemplate(kSkinB, R"({"name": "modelB"})");
        wear(603); // arrives at once
        auto* b = hole->currUsingSkinObject.get();
        ASSERT_TRUE(b);
        mgrDownload::startDownload();
        runFrames(12);
        // An empty queue proves that the late request was really processed, so the checks below do
        // not pass merely because it is still waiting.
        EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
        EXPECT_EQ(hole->currUsingSkinObject.get(), b);
        EXPECT_EQ(hole->currUsingSkinId, 603);
        EXPECT_EQ(hole->gameObject().findChild("lateA"), nullptr) << "the late model is not built";
        EXPECT_EQ(Pool::Inst().countByKey("skinId603"), 0u);
        // Destroyed rather than handed to the pool, so the pass for the second mode cannot be
        // served by this model.
        kestle::destroy(b);
    }
}

TEST_F(HoleLook, UnsafeOrMissingSkinModelLeavesTheSkinUnshownAndIsAskedAgain) {
    wear(605);
    runFrames(3);
    // The address is refused instead of being tried: the queue is empty, the log names the
    // address, and the id of the hole is 0 again.
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
    EXPECT_FALSE(hole->currUsingSkinObject);
    EXPECT_EQ(hole->currUsingSkinId, 0);
    EXPECT_TRUE(log().contains("Assets/../outside"));

    wear(602); // no such asset: the load fails
    runFrames(12);
    EXPECT_FALSE(hole->currUsingSkinObject);
    // The id has to be given up after a failed load. If it stayed at 602 with no model, the
    // refresh below could take the skin for already worn and not ask for it.
    EXPECT_EQ(hole->currUsingSkinId, 0);
    cacheTemplate(kSkinA, R"({"name": "modelA"})");
    hole->refreshUsingSkin();
    EXPECT_TRUE(hole->currUsingSkinObject) << "the same skin is asked for again";
}

TEST_F(HoleLook, CleanerSkinIsDroppedOutsideTheCleanerMode) {
    cacheTemplate(kSkinCleaner, R"({"name": "cleanerModel"})");
    mgrGame::setUsingModeId(7);
    hole->adaptMode();
    wear(604);
    EXPECT_TRUE(mgrGame::isUsingSkinId(604));
    EXPECT_FALSE(hole->cleanerOwnSkinObject->activeSelf()) << "the cleaner skin replaces the own model";
    mgrGame::setUsingModeId(0);
    hole->adaptMode();
    // The chosen id changes at once, but the model is still on the hole at this point; it leaves
    // only after the message is delivered and the delay has passed.
    EXPECT_TRUE(mgrGame::isUsingSkinId(0));
    pump();
    runFrames(8); // the change is applied 0.1 s later
    EXPECT_FALSE(hole->currUsingSkinObject);
    EXPECT_EQ(Pool::Inst().countByKey("skinId604"), 1u);
}

// --- mode bodies ---------------------------------------------------------------------------

TEST_F(HoleLook, ModesSwitchTheirChecksAndLeavingTheSaucerKeepsItsCheck) {
    struct Case {
        int mode;
        // The order of the rows matters. Mode 19 comes first and switches the saucer check on, and
        // the three modes after it leave it on, so the last column is true in each row.
        bool plain, tornado, cleaner, ufo;
    } cases[] = {{19, false, false, false, true}, {0, true, false, false, true}, {6, false, true, false, true},
                 {7, false, false, true, true}};
    // Switched off beforehand, so the first row shows that mode 19 itself turns the check on.
    hole->hitCheckUFORigidCheckObject->setActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        mgrGame::setUsingModeId(c.mode);
        hole->adaptMode();
        EXPECT_EQ(hole->hitCheckActiveRigidCheckObject->activeSelf(), c.plain);
        EXPECT_EQ(hole->hitCheckTornadoRigidCheckObject->activeSelf(), c.tornado);
        EXPECT_EQ(hole->hitCheckCleanerRigidCheckObject->activeSelf(), c.cleaner);
        EXPECT_EQ(hole->hitCheckUFORigidCheckObject->activeSelf(), c.ufo);
        EXPECT_EQ(hole->bTornado, c.mode == 6);
        EXPECT_EQ(hole->bUFO, c.mode == 19);
        hole->adaptHolePointLight(-1);
        EXPECT_EQ(hole->ufoObject->activeSelf(), c.mode == 19);
        EXPECT_EQ(hole->cleanerObject->activeSelf(), c.mode == 7);
        EXPECT_EQ(hole->holeObject->activeSelf(), c.mode == 0);
    }
}

TEST_F(HoleLook, PointLightFollowsTheScaleLevel) {
    EXPECT_FLOAT_EQ(hole->holePointLightObject->range, 3);
    mgrGame::setHoleRealScaleLevel(1);
    // A value of -1 means the current scale level, here 1 with range 5. An explicit level wins
    // over the current one: passing 0 below gives 3 although the hole is still at level 1.
    hole->adaptHolePointLight(-1);
    EXPECT_FLOAT_EQ(hole->holePointLightObject->range, 5);
    hole->adaptHolePointLight(0);
    EXPECT_FLOAT_EQ(hole->holePointLightObject->range, 3);
}

// --- effects -------------------------------------------------------------------------------

TEST_F(HoleLook, EffectThatFailsToLoadIsLoadedAgainOnTheNextRequest) {
    const std::string address = playerHoleRealScript::effectAddress("fx_wind_b");
    QKEventDispatcher::DispatchEvent("MSG_PLAYER_SHAKE_BUMP_PARTICLE");
    pump();
    runFrames(12);
    EXPECT_FALSE(hole->shakeBompParticleObject);
    // The loading flag must fall after a failure too; left standing, it could make the next
    // request look like one already under way.
    EXPECT_FALSE(hole->bLoadingPlayerShakeBumpParticle);

    cacheTemplate(address, kEffect);
    QKEventDispatcher::DispatchEvent("MSG_PLAYER_SHAKE_BUMP_PARTICLE");
    pump();
    // The template is cached by now, so the effect exists right after the pump, without waiting
    // for the queue.
    auto* bump = hole->shakeBompParticleObject.get();
    ASSERT_TRUE(bump);
    EXPECT_TRUE(bump->activeSelf());
    EXPECT_EQ(bump->transform().localPosition(), glm::vec3(0, 3, 0));
    EXPECT_TRUE(bump->child(0)->getComponent<kestle::ParticleSystem>()->isPlaying());
    runFrames(70); // 1.1 s later it hides
    EXPECT_FALSE(bump->activeSelf());
}

TEST_F(HoleLook, WhirlwindHiddenWhileLoadingStaysHidden) {
    const std::string address = playerHoleRealScript::effectAddress("fx_wind_08");
    mgrDownload::stopDownload();
    QKEventDispatcher::DispatchEvent("MSG_SHOW_XUAN_FENG_EFF");
    pump();
    cacheTemplate(address, kEffect);
    // The hide arrives while the load is still open and there is no object to switch off. The hole
    // has to remember it, so that the finished load creates the effect inactive; the next show
    // message then activates that object.
    hole->hideXuanFengEff();
    mgrDownload::startDownload();
    runFrames(12);
    ASSERT_TRUE(hole->mainGameXuanFengEffObj);
    EXPECT_FALSE(hole->mainGameXuanFengEffObj->activeSelf());
    QKEventDispatcher::DispatchEvent("MSG_SHOW_XUAN_FENG_EFF");
    pump();
    EXPECT_TRUE(hole->mainGameXuanFengEffObj->activeSelf());
    QKEventDispatcher::DispatchEvent("MSG_SHOW_CONTINUE_UI");
    pump();
    EXPECT_FALSE(hole->mainGameXuanFengEffObj->activeSelf());
}

TEST_F(HoleLook, JoystickPlaysAttackAndIdleOnTheSkinModelExceptDuringTheMove) {
    cacheTemplate(kSkinA, R"({"name": "modelA", "components": [{"type": "Animator", "fields": {"controller": {
        "layers": [{"name": "Base", "defaultState": "idle",
          "states": [{"name": "idle", "duration": 1, "loop": true}, {"name": "atk", "duration": 1, "loop": true}]}]}}}]})");
    wear(602);
    auto* anim = hole->currUsingSkinObject->getComponent<kestle::Animator>();
    ASSERT_TRUE(anim);
    // Lets the animator enter its default state first. The single frames after the later messages
    // have the same purpose: the state is read only after the animator has been updated.
    runFrames(1);
    QKEventDispatcher::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    pump();
    runFrames(1);
    EXPECT_TRUE(anim->currentState(0).isName("atk"));
    QKEventDispatcher::DispatchEvent("MSG_JOY_STICKER_END");
    pump();
    runFrames(1);
    EXPECT_TRUE(anim->currentState(0).isName("idle"));

    QKEventDispatcher::DispatchEvent("MSG_START_MOVE_TO_NEXT");
    pump();
    runFrames(1);
    EXPECT_TRUE(hole->bAutoMoving);
    EXPECT_TRUE(anim->currentState(0).isName("atk")) << "the move itself attacks";
    QKEventDispatcher::DispatchEvent("MSG_JOY_STICKER_END");
    pump();
    runFrames(1);
    EXPECT_TRUE(anim->currentState(0).isName("atk")) << "the player's joystick is ignored during the move";
    QKEventDispatcher::DispatchEvent("MSG_COMPLETE_MOVE_TO_NEXT");
    pump();
    runFrames(1);
    EXPECT_FALSE(hole->bAutoMoving);
    EXPECT_TRUE(anim->currentState(0).isName("idle"));
}

TEST_F(HoleLook, SaucerDownTimerStopsWithTheHole) {
    // The kept hole has to come first, since the second pass destroys the hole that both passes
    // share. The message log is created anew in each pass, so its counts start at zero.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "hole kept" : "hole removed");
        progress_test::MessageLog msgs({"MSG_UFO_NON_ENERGY"});
        hole->ufoBombEffHolder = Handle<GameObject>(GameObject::create("bombHolder", &hole->gameObject()));
        QKEventDispatcher::DispatchEvent("MSG_UFO_BOMB");
        pump();
        EXPECT_FALSE(hole->UFOOwnSkinObject->activeSelf());
        if (!keep) kestle::destroy(hole);
        // Runs past the end of the down time, so a timer that survived the hole would have sent
        // its message by now.
        runFrames(80);
        pump();
        EXPECT_EQ(msgs.count("MSG_UFO_NON_ENERGY"), keep ? 1u : 0u);
    }
}

// --- the ring ------------------------------------------------------------------------------

class HoleRing : public HoleLook {
protected:
    ProgressUnlockScript* makeRing() {
        auto* o = GameObject::create("ring", &hole->gameObject());
        // The object stays inactive until the sprite child and its material are in place, so the
        // script is switched on with both already there.
        o->setActive(false);
        auto* sprite = GameObject::create("spriteProgress", o);
        auto* r = sprite->addComponent<kestle::SpriteRenderer>();
        r->setSharedMaterial(std::make_shared<kestle::Material>());
        auto* ring = o->addComponent<ProgressUnlockScript>();
        o->setActive(true);
        hole->scriptProgressUnlock = Handle<ProgressUnlockScript>(ring);
        // The renderer owns the material. The tests read the angle from it, so the ring has to
        // write to this same material.
        mat = r->sharedMaterial();
        return ring;
    }
    kestle::Material* mat = nullptr;
};

TEST_F(HoleRing, ProgressSetsTheAngleClamped) {
    auto* ring = makeRing();
    // Only the angle is clamped, the stored progress is not: 1.5 reads back as 1.5 while the angle
    // stops at 360. The fallback of -1 in getFloat tells an angle that was never written from a
    // real 0.
    for (auto [p, angle] : {std::pair{0.5f, 180.0f}, {1.5f, 360.0f}, {-0.2f, 0.0f}, {0.25f, 90.0f}}) {
        ring->setProgress(p);
        EXPECT_FLOAT_EQ(ring->getProgress(), p);
        EXPECT_FLOAT_EQ(mat->getFloat("_Angle", -1), angle) << p;
    }
}

TEST_F(HoleRing, BossPointsFillTheRingThenStageALevel) {
    auto* ring = makeRing();
    mgrGame::setUsingModeId(14);
    mgrGame::setHoleRealScaleLevel(0);
    // Two of the four points needed give half a turn, 180 degrees. The type-2 object then
    // completes the level: the list of swallowed objects is emptied and the scale level rises,
    // while the ring stays full instead of starting over.
    for (int i = 0; i < 2; ++i) hole->onMsgObjectEatedSuccessed(*swallowed(1));
    runFrames(1);
    EXPECT_FLOAT_EQ(mat->getFloat("_Angle", -1), 180.0f);
    hole->onMsgObjectEatedSuccessed(*swallowed(2));
    runFrames(1);
    EXPECT_TRUE(hole->fishBossEateObject.empty());
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 1) << "a staged level";
    EXPECT_FLOAT_EQ(ring->getProgress(), 1.0f);
}

} // namespace
