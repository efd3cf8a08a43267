// The boss view played on the base stage with the generated FishBoss_stage1 and its boss
// template: the eat-phase clock and its tips, the switch to the fight, a won fight (the
// hits' damage, the ragdoll, the time-out of the swallow, one outcome), the boss's walk
// and the loss at z 2, and a boss template that never comes. The variants on their first
// generated views: mode 24's money throws and its last attack, mode 26's thrown copies,
// mode 28's dish rule. Then the boss actor's ragdoll and dishes and the thrown object's
// contact rule.
#include "modes/boss/AttackEatObjectScript.h"
#include "modes/boss/BossPanels.h"
#include "modes/boss/FishBossLevelViewScript.h"
#include "modes/boss/FishBossScript.h"

#include "tests/modes/ModeViewFixture.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/StagePanels.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/RigidBody.h"

#include <any>
#include <string>
#include <vector>

namespace {

using D = QKEventDispatcher;
using Param = mgrGame::CommonParamObjectStruct;

std::string bossRow(int mode, const std::string& view, const std::string& boss) {
    const std::string id = mode == 14 ? "1501" : mode == 20 ? "2101" : std::to_string(mode * 100 + 1);
    return "\"" + id + "\": {\"id\": \"" + id + "\", \"mode\": " + std::to_string(mode) +
           ", \"currModeStageRealId\": \"1\", \"openYear\": 2020, \"openMonth\": 1, \"openDay\": 1, \"prefabName\": \"" +
           view + "\", \"showNextWordEatedPercent\": 80, \"showNextStageEatedPercent\": 100, \"param1\": \"" + boss +
           "\", \"param2\": 0, \"param3\": 250}";
}

// The boss templates as the download service would deliver them.
void cacheBoss(const std::string& address) {
    auto t = kestle::Template::load(address);
    ASSERT_TRUE(t) << address;
    const auto key = ResLoader::getObjectCacheKey(address, ResLoader::getAssetNameByKey(address));
    ResLoader::OBJECT_CACHE[key] = ResObject{ResLoader::getAssetBundleNameByKey(address), std::make_shared<res::TemplateAsset>(t)};
}

class BossView : public modes_test::ModeViewFixture {
protected:
    void SetUp() override {
        StageViewsFixture::SetUp();
        mgrDownload::create();
        mgrDownload::startDownload();
        cacheBoss("Assets/Game/res/boss/fishBoss1");
        cacheBoss("Assets/Game/res/boss/chickenBoss1");
        cacheBoss("Assets/Game/res/boss/verrinBoss1");
        cacheBoss("Assets/Game/res/boss/mainGameBoss1");
        cacheBoss("Assets/Game/res/boss/newYearDinnerBoss1");
    }
    void TearDown() override {
        ResLoader::OBJECT_CACHE.clear();
        ProgressPanels::reset();
        mgrDownload::reset();
        StageViewsFixture::TearDown();
    }
    // Mode 14 (or 20) on its first view, a 120 s clock.
    void play(int mode, const std::string& boss = "Assets/Game/res/boss/fishBoss1") {
        useModeWith(mode, bossRow(mode, mode == 14 ? "FishBoss_stage1" : "Summer_stage1", boss));
        startStage();
        frames(10);
    }
    // A variant mode on its first view and boss.
    void playVariant(int mode) {
        const char* view = mode == 24 ? "Verrin_stage1" : mode == 26 ? "MainGame_stage1" : "NewYearDinner_stage1";
        const char* boss = mode == 24 ? "verrinBoss1" : mode == 26 ? "mainGameBoss1" : "newYearDinnerBoss1";
        useModeWith(mode, bossRow(mode, view, std::string("Assets/Game/res/boss/") + boss));
        startStage();
        frames(10);
    }
    void useModeWith(int mode, const std::string& r) {
        std::string cfg = config();
        const std::string rows = R"("stage_view_db": {)";
        cfg.replace(cfg.find(rows), rows.size(), rows + r + ",");
        const std::string timer = R"("0": {"id": "0", "timer": 0})";
        cfg.replace(cfg.find(timer), timer.size(), R"("0": {"id": "0", "timer": 120})");
        progress_test::loadConfig(cfg);
        mgrGame::usingModeId = mode;
    }
    FishBossLevelViewScript* view() const {
        return viewObj() ? viewObj()->getComponent<FishBossLevelViewScript>() : nullptr;
    }
    playerHoleRealScript* hole() const { return stage->holeReal(); }
    // Swallows the view's props (all of the first view's lane: 18 of type 1).
    void swallowAll() {
        for (auto* e : viewObj()->getComponentsInChildren<EatableObjectScript>())
            D::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", e);
        frames(2);
    }
    // The clock's seconds, one tick per frame.
    void seconds(int n) { frames(n, 1.0f); }
    void toFight() {
        D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
        frames(1);
        swallowAll();
        seconds(2);
        frames(120); // camera, then 1 s to the controls
    }
    void throwObjects(int type, int count) {
        Param p;
        p.paramInt1 = type;
        p.paramInt2 = count;
        D::DispatchEvent("MSG_FISH_BOSS_ITEM_ATTACK", p);
        frames(1);
    }
    // A press of mode 24's hit button: ten bills, `left` attacks left with this one.
    void pressVerrin(int left, bool canDefeat) {
        Param p;
        p.paramInt1 = 1;
        p.paramInt2 = 10;
        p.paramInt3 = left;
        p.paramBool1 = canDefeat;
        D::DispatchEvent("MSG_FISH_BOSS_ITEM_ATTACK", p);
        frames(1);
    }
    static int lastPercent(const progress_test::MessageLog& log) {
        int last = -1;
        for (size_t i = 0; i < log.names.size(); ++i)
            if (log.names[i] == "FISH_BOSS_HP_PROGRESS_CHANGED") last = std::any_cast<Param>(log.payloads[i]).paramInt1;
        return last;
    }
};

TEST_F(BossView, TheClockCountsFromTheFirstTouchPausesForTheModeListAndTipsAtSixtyAndNinety) {
    play(14);
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    EXPECT_EQ(v->maxTimeCount, 120);
    progress_test::MessageLog log({"MSG_REFRSH_FISS_BOSS_LEFT_TIME", "MSG_FISH_BOSS_SHOW_ATTACK_TIP",
                                   "MSG_FISH_BOSS_CAN_NOT_MOVE", "MSG_FISH_BOSS_PREPARE_ATTACK",
                                   "MSG_FISH_BOSS_SHOW_ATTACK_UI"});
    seconds(5);
    EXPECT_TRUE(log.names.empty()); // no touch, no clock

    D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(1);
    seconds(19);
    // The mode list pauses the clock until the next touch.
    D::DispatchEvent("MSG_MODE_CHOOSE_UI_SHOWING");
    frames(1);
    const int gone = v->goneTimeCount;
    seconds(10);
    EXPECT_EQ(v->goneTimeCount, gone);
    D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(1);
    seconds(119 - gone);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_SHOW_ATTACK_TIP"), 2u);
    ASSERT_FALSE(log.payloads.empty());
    EXPECT_EQ(std::any_cast<std::string>(log.payloads.back()), "1");
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CAN_NOT_MOVE"), 0u);
    seconds(1);
    frames(2);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CAN_NOT_MOVE"), 1u);
    // Mode 14 is in do_not_show_ad by default: straight to the fight, no offer.
    EXPECT_EQ(log.count("MSG_FISH_BOSS_PREPARE_ATTACK"), 1u);
    EXPECT_EQ(v->goneTimeCount, 120);
    frames(120);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_SHOW_ATTACK_UI"), 1u);
    ASSERT_TRUE(v->fishBossScript);
    EXPECT_TRUE(v->fishBossScript->gameObject().activeSelf());
    EXPECT_TRUE(stage->bFishBossFighting);
}

TEST_F(BossView, InModeTwentyTheTimeOutOffersTimeAndItsDeclineStartsTheFight) {
    bool offered = false;
    PanelAddTimeContext offer;
    ProgressPanels::registerPanel(stage_panels::PANEL_ADD_TIME, [&](std::any c) {
        offered = true;
        offer = std::any_cast<PanelAddTimeContext>(c);
    });
    play(20, "Assets/Game/res/boss/chickenBoss1");
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(1);
    seconds(121);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(offer.bTimeEnd);
    // The ad's 30 s: exactly 30 more counted seconds.
    progress_test::MessageLog log({"MSG_FISH_BOSS_CAN_NOT_MOVE", "MSG_FISH_BOSS_PREPARE_ATTACK"});
    D::DispatchEvent("MSG_FISH_BOSS_AD_ADD_TIME");
    frames(1);
    seconds(29);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CAN_NOT_MOVE"), 0u);
    offered = false;
    seconds(2);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CAN_NOT_MOVE"), 1u);
    ASSERT_TRUE(offered);
    offer.cancleCallback();
    frames(2);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_PREPARE_ATTACK"), 1u);
}

TEST_F(BossView, AWonFightIsDecidedOnceAndTheFallenBossEndsItByTimeOut) {
    play(14);
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    progress_test::MessageLog log({"FISH_BOSS_HP_PROGRESS_CHANGED", "MSG_FISH_BOSS_ATTACK_COMPLETED",
                                   "MSG_FISH_BOSS_SHOW_ATTACK_UI", "GAME_STAGE_REFRESH"});
    toFight();
    ASSERT_EQ(log.count("MSG_FISH_BOSS_SHOW_ATTACK_UI"), 1u);
    const auto ui = std::any_cast<Param>(log.payloads[log.names.size() - 1]);
    EXPECT_EQ(ui.paramInt1, 18);
    EXPECT_EQ(v->bossHitPoints(), 15); // ceil(0.8 x 18)
    ASSERT_EQ(hole()->getEatedObjectCountByType(1), 18);

    throwObjects(1, 14);
    EXPECT_EQ(hole()->getEatedObjectCountByType(1), 4);
    frames(120); // the throw lands within 1.6 s
    EXPECT_EQ(v->attackedEatedPoint, 14);
    EXPECT_FALSE(v->isDecided());
    throwObjects(1, 4);
    frames(120);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ATTACK_COMPLETED"), 1u);
    // The last progress reads 0; hits after the decision count nothing.
    size_t last = 0;
    for (size_t i = 0; i < log.names.size(); ++i)
        if (log.names[i] == "FISH_BOSS_HP_PROGRESS_CHANGED") last = i;
    EXPECT_EQ(std::any_cast<Param>(log.payloads[last]).paramInt1, 0);
    EXPECT_EQ(v->attackedEatedPoint, 15);
    ASSERT_TRUE(v->fishBossScript);
    EXPECT_TRUE(v->fishBossScript->bRagdolling);
    EXPECT_EQ(mgrGame::getCurrStageId(), 70001);

    const kestle::Handle<FishBossLevelViewScript> kept(v);
    wait(9.0f); // the fallen boss is not swallowed: the time-out wins the fight
    // Ended, or already gone with the stage's refresh.
    EXPECT_TRUE(!kept || kept->isEnded());
    EXPECT_EQ(mgrGame::getCurrStageId(), 70002);
    EXPECT_FALSE(stage->bFishBossFighting);
    // A late swallow report or another throw finishes nothing twice.
    D::DispatchEvent("MSG_FISH_BOSS_EATED_SUCCESS");
    throwObjects(1, 3);
    frames(10);
    EXPECT_EQ(mgrGame::getCurrStageId(), 70002);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ATTACK_COMPLETED"), 1u);
    EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
}

TEST_F(BossView, TheBossWalksFromTheFirstThrowAndWinsAtZTwo) {
    play(14);
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    toFight();
    ASSERT_TRUE(v->fishBossScript);
    auto& boss = v->fishBossScript->transform();
    frames(60);
    EXPECT_NEAR(boss.position().z, 16.65f, 1e-3f); // no throw, no walk
    progress_test::MessageLog log({"MSG_FISH_BOSS_ATTACK_COMPLETED"});
    throwObjects(1, 1);
    int walked = 0;
    while (!v->isDecided() && walked < 900) {
        frames(1);
        ++walked;
    }
    // 14.65 units at 2 per second, a little more for the one hit's knock-back.
    EXPECT_NEAR(walked / 60.0f, 7.33f, 0.1f);
    EXPECT_LE(boss.position().z, 2.0f);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ATTACK_COMPLETED"), 1u);
    const kestle::Handle<FishBossLevelViewScript> kept(v);
    frames(90); // 0.6 s, then the camera's 0.5 s to its loss marker
    EXPECT_TRUE(!kept || kept->isEnded()); // ended, or already gone with the stage's reset
    EXPECT_EQ(mgrGame::getCurrStageId(), 70001); // reset, not advanced
    EXPECT_FALSE(stage->bFishBossFighting);
}

TEST_F(BossView, WithoutItsBossTemplateTheStageEndsCleanly) {
    for (const char* address : {"Assets/Game/res/boss/noSuchBoss", "https://example.com/boss"}) {
        SCOPED_TRACE(address);
        play(14, address);
        const kestle::Handle<FishBossLevelViewScript> v(view());
        ASSERT_TRUE(v) << viewName();
        progress_test::MessageLog log({"MSG_FISH_BOSS_PREPARE_ATTACK", "GAME_STAGE_REFRESH"});
        D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
        frames(1);
        swallowAll();
        seconds(2);
        frames(5);
        // Ended without a boss, or already gone with the stage's refresh.
        EXPECT_TRUE(!v || !v->fishBossScript);
        EXPECT_EQ(log.count("MSG_FISH_BOSS_PREPARE_ATTACK"), 0u);
        EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
        EXPECT_TRUE(!v || v->isEnded());
        EXPECT_FALSE(stage->bFishBossFighting);
        kestle::destroyImmediate(stageObj);
        stageObj = nullptr;
    }
}

TEST_F(BossView, AMistypedHitIsIgnoredAndOthersStillHearIt) {
    play(14);
    ASSERT_TRUE(view());
    progress_test::MessageLog other({"FISH_BOSS_ATTACKED"});
    D::DispatchEvent("FISH_BOSS_ATTACKED", 7);
    frames(1);
    EXPECT_EQ(other.count("FISH_BOSS_ATTACKED"), 1u);
    EXPECT_EQ(view()->attackedEatedPoint, 0);
}

// --- the variants of modes 24, 26 and 28 -------------------------------------------------------

TEST_F(BossView, InModeTwentyFourEveryBillTakesOnePercentAndOnlyTheLastAttackDecides) {
    playVariant(24);
    const kestle::Handle<FishBossLevelViewScript> v(view());
    ASSERT_TRUE(v) << viewName();
    ASSERT_TRUE(v->fishBossScript);
    progress_test::MessageLog log({"FISH_BOSS_HP_PROGRESS_CHANGED", "MSG_VERRIN_GAME_SUC", "MSG_VERRIN_GAME_FAIL",
                                   "GAME_STAGE_REFRESH"});
    const int stage = mgrGame::getCurrStageId();
    toFight();
    const int held = hole()->getEatedObjectCountByType(1);
    pressVerrin(3, false);
    frames(60); // a bill row lands in 0.6 s
    EXPECT_EQ(lastPercent(log), 90);
    EXPECT_EQ(hole()->getEatedObjectCountByType(1), held); // bills, not the load
    EXPECT_NEAR(v->fishBossScript->transform().position().z, 16.65f, 1e-3f); // no walk, no knock-back
    pressVerrin(2, false);
    frames(60);
    EXPECT_EQ(lastPercent(log), 80);
    EXPECT_FALSE(v->isDecided());
    pressVerrin(1, false);
    frames(60);
    EXPECT_EQ(lastPercent(log), 70);
    EXPECT_EQ(log.count("MSG_VERRIN_GAME_FAIL"), 1u);
    EXPECT_EQ(mgrGame::getCurrStageId(), stage); // reset, not advanced
    // The decided fight takes no later press: nothing thrown, nothing won.
    if (v) {
        EXPECT_TRUE(v->isDecided());
        pressVerrin(1, true);
        frames(60);
    }
    EXPECT_EQ(lastPercent(log), 70);
    EXPECT_EQ(log.count("MSG_VERRIN_GAME_SUC"), 0u);
    EXPECT_EQ(mgrGame::getCurrStageId(), stage);
    wait(2.5f); // the result panel is not registered: the stage closes at once
    EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
}

TEST_F(BossView, InModeTwentyFourTheLastAttackWinsWhenAllowedAndNoneLeftLosesAtOnce) {
    std::vector<std::string> opened;
    ProgressPanels::registerPanel(boss_panels::PANEL_PRIZE, [&](std::any c) {
        opened.push_back("prize");
        std::any_cast<PanelPrizeContext>(c).callback();
    });
    struct Case { int left; bool canDefeat; bool won; };
    for (const Case& c : {Case{1, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.left);
        opened.clear();
        playVariant(24);
        ASSERT_TRUE(view()) << viewName();
        const int stage = mgrGame::getCurrStageId();
        progress_test::MessageLog log({"MSG_VERRIN_GAME_SUC", "MSG_VERRIN_GAME_FAIL", "GAME_STAGE_REFRESH"});
        toFight();
        pressVerrin(c.left, c.canDefeat);
        frames(c.left == 0 ? 2 : 60);
        EXPECT_EQ(log.count("MSG_VERRIN_GAME_SUC"), c.won ? 1u : 0u);
        EXPECT_EQ(log.count("MSG_VERRIN_GAME_FAIL"), c.won ? 0u : 1u);
        EXPECT_EQ(mgrGame::getCurrStageId(), c.won ? stage + 1 : stage);
        wait(2.5f); // the lucky chest (won) or the result panel opens 2 s later
        EXPECT_EQ(opened.size(), c.won ? 1u : 0u);
        EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
        kestle::destroyImmediate(stageObj);
        stageObj = nullptr;
    }
}

TEST_F(BossView, InModeTwentySixTheThrowsAreNewCopiesAndTheHoleKeepsItsLoad) {
    playVariant(26);
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    ASSERT_EQ(v->mainGameAttackObjList.size(), 4u);
    ASSERT_TRUE(v->fishBossScript);
    EXPECT_NEAR(v->fishBossOriginPos.z, 20.65f, 1e-3f);
    toFight();
    const int held = hole()->getEatedObjectCountByType(1);
    ASSERT_GT(held, 0);
    throwObjects(2, 3); // the hole holds no type 2: the copies fly all the same
    frames(120);
    EXPECT_EQ(hole()->getEatedObjectCountByType(1), held);
    EXPECT_EQ(v->attackedEatedPoint, 6);
    // The boss walks at 1 a second, 8 once the controls have no throws left.
    auto& boss = v->fishBossScript->transform();
    float z = boss.position().z;
    frames(60);
    EXPECT_NEAR(z - boss.position().z, 1.0f, 0.05f);
    D::DispatchEvent("MSG_ATTACK_FISH_COUNT_OVER");
    frames(1);
    z = boss.position().z;
    frames(30);
    EXPECT_NEAR(z - boss.position().z, 4.0f, 0.2f);
}

TEST_F(BossView, InModeTwentyEightTheDishRuleDecidesWhenTheThrowsRunOutUnlessTheDamageDidFirst) {
    struct Case { int thrown; bool won; };
    for (const Case& c : {Case{14, false}, Case{18, true}}) {
        SCOPED_TRACE(c.thrown);
        playVariant(28);
        const kestle::Handle<FishBossLevelViewScript> v(view());
        ASSERT_TRUE(v) << viewName();
        const int stage = mgrGame::getCurrStageId();
        progress_test::MessageLog log({"GAME_STAGE_REFRESH", "MSG_FISH_BOSS_ATTACK_COMPLETED"});
        toFight();
        ASSERT_TRUE(v->fishBossScript);
        ASSERT_EQ(v->fishBossScript->newYearDinnerResultDishObjList.size(), 14u);
        throwObjects(1, c.thrown);
        frames(120);
        // 14 of 15 hit points: 93 % damage, 12 dishes; all 18: every dish.
        EXPECT_EQ(v->fishBossScript->getShowedDishCount(), c.won ? 14 : 12);
        EXPECT_NEAR(v->fishBossScript->transform().position().z, 16.65f, 1e-3f); // no walk in mode 28
        D::DispatchEvent("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER");
        wait(4.0f); // the beaten boss sinks for 3.5 s
        EXPECT_EQ(mgrGame::getCurrStageId(), c.won ? stage + 1 : stage);
        EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
        EXPECT_EQ(log.count("MSG_FISH_BOSS_ATTACK_COMPLETED"), c.won ? 1u : 0u);
        D::DispatchEvent("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER");
        frames(5);
        EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
        kestle::destroyImmediate(stageObj);
        stageObj = nullptr;
    }
}

// --- the boss actor and the thrown object ----------------------------------------------------

class BossActor : public modes_test::ModeViewFixture {
protected:
    kestle::GameObject* boss() {
        std::string error;
        auto t = kestle::Template::load("Assets/Game/res/boss/fishBoss1", &error);
        EXPECT_TRUE(t) << error;
        return t ? t->instantiate() : nullptr;
    }
};

TEST_F(BossActor, TheRagdollTogglesBodiesThenCollidersThenTheRootsOwnParts) {
    auto* obj = boss();
    ASSERT_TRUE(obj);
    auto* b = obj->getComponent<FishBossScript>();
    ASSERT_TRUE(b);
    auto* rootBox = obj->getComponent<kestle::BoxCollider>();
    ASSERT_TRUE(rootBox);
    ASSERT_FALSE(b->ragrollRigidBodyList.empty());
    ASSERT_FALSE(b->ragrollCapsuleColliderList.empty());
    // Off (as created): kinematic, triggers, parts disabled; the root's trigger is on.
    for (auto& h : b->ragrollRigidBodyList) EXPECT_TRUE(h->isKinematic() && !h->useGravity());
    for (auto& h : b->ragrollCapsuleColliderList) EXPECT_TRUE(h->isTrigger() && !h->enabled());
    EXPECT_TRUE(rootBox->enabled() && rootBox->isTrigger());
    EXPECT_TRUE(obj->getComponent<kestle::CharacterController>()->enabled());
    EXPECT_TRUE(obj->getComponent<kestle::Animator>()->enabled());

    b->setRagdollEnable(true);
    for (auto& h : b->ragrollRigidBodyList) EXPECT_TRUE(!h->isKinematic() && h->useGravity());
    for (auto& h : b->ragrollCapsuleColliderList) EXPECT_TRUE(!h->isTrigger() && h->enabled());
    // The root's box is in the list too, but the root's own step comes last.
    EXPECT_FALSE(rootBox->enabled());
    EXPECT_FALSE(obj->getComponent<kestle::CharacterController>()->enabled());
    EXPECT_FALSE(obj->getComponent<kestle::Animator>()->enabled());
    EXPECT_TRUE(b->bRagdolling);
    kestle::destroyImmediate(obj);
}

TEST_F(BossActor, DishesAreShownByDamageAndNeverHiddenAgain) {
    auto* root = kestle::GameObject::create("dinnerBoss");
    auto* b = root->addComponent<FishBossScript>();
    for (int i = 0; i < 14; ++i) {
        auto* dish = kestle::GameObject::create("dish" + std::to_string(i), root);
        dish->setActive(false);
        b->newYearDinnerResultDishObjList.emplace_back(dish);
    }
    struct Step { int percent, shown; };
    for (const Step& s : {Step{9, 0}, Step{64, 6}, Step{65, 7}, Step{30, 7}, Step{100, 14}}) {
        b->showNewYearDinnerResultDish(s.percent);
        EXPECT_EQ(b->getShowedDishCount(), s.shown) << s.percent;
    }
    kestle::destroyImmediate(root);
}

TEST_F(BossActor, LightThrowsReportOnEnteringHeavyOnesOnLeavingOnce) {
    auto* obj = boss();
    ASSERT_TRUE(obj);
    auto* trigger = obj->getComponent<kestle::BoxCollider>();
    progress_test::MessageLog log({"FISH_BOSS_ATTACKED"});
    for (int type : {1, 3, 90}) {
        SCOPED_TRACE(type);
        auto* thrown = kestle::GameObject::create("thrown");
        auto* a = thrown->addComponent<AttackEatObjectScript>();
        a->iEatType = type;
        const size_t before = log.names.size();
        a->onContactBegin(*trigger);
        frames(1);
        EXPECT_EQ(log.names.size() - before, type <= 2 ? 1u : 0u);
        a->onContactEnd(*trigger);
        a->onContactBegin(*trigger);
        a->onContactEnd(*trigger);
        frames(1);
        EXPECT_EQ(log.names.size() - before, 1u);
        EXPECT_TRUE(a->bHited);
        kestle::destroyImmediate(thrown);
    }
    kestle::destroyImmediate(obj);
}

} // namespace
