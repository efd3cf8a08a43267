// The army fight: its units' state machine on a small field (run, chase, strike, death,
// a stray collider on the enemy layer, a unit with nothing in sight), and the army view
// played on the base stage with the generated Army_stage1: the soldiers' health from the
// swallowed objects by eat type, the disabled controls, the checked indexes, the calls
// and jump-ins, and the battle to its decision.
#include "modes/army/TheArmyFightScript.h"
#include "modes/army/ArmyRules.h"
#include "modes/army/armyFight.h"

#include "tests/modes/ModeViewFixture.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"

#include <any>
#include <string>

namespace {

using D = QKEventDispatcher;

// --- the units ------------------------------------------------------------------------------

class ArmyUnits : public modes_test::ModeViewFixture {
protected:
    armyFight* unit(const char* name, bool enemy, glm::vec3 at, int health, float attack = 10.0f) {
        auto* o = kestle::GameObject::create(name);
        o->setActive(false);
        o->setLayer(enemy ? army::kLayerEnemy : army::kLayerSoldier);
        o->transform().setPosition(at);
        if (enemy) o->transform().setEulerAngles({0, 180, 0});
        o->addComponent<kestle::BoxCollider>()->setIsTrigger(true);
        auto* u = o->addComponent<armyFight>();
        u->IsEnemy = enemy;
        u->maxHealth = health;
        u->Attack = attack;
        u->speed = 3.0f;
        u->checkRange = 4.0f;
        u->attackRange = 1.2f;
        u->cooldownTime = 0.5f;
        u->enemyLayers = 1u << (enemy ? army::kLayerSoldier : army::kLayerEnemy);
        o->setActive(true);
        made.push_back(o);
        return u;
    }
    void TearDown() override {
        for (auto* o : made) kestle::destroyImmediate(o);
        ModeViewFixture::TearDown();
    }
    std::vector<kestle::GameObject*> made;
};

TEST_F(ArmyUnits, ASoldierRunsChasesStrikesAndItsFallenTargetIsCountedOnce) {
    auto* s = unit("soldier", false, {0, 0, 0}, 100, 12.7f);
    auto* e = unit("enemy", true, {0.5f, 0, 9}, 30);
    // A collider on the enemy layer without a unit, right in front: not an opponent.
    auto* stray = kestle::GameObject::create("rock");
    stray->setLayer(army::kLayerEnemy);
    stray->transform().setPosition({0, 0, 1.5f});
    stray->addComponent<kestle::BoxCollider>();
    made.push_back(stray);
    progress_test::MessageLog log({"MSG_FISH_BOSS_ENEMYDIE", "MSG_FISH_BOSS_PLAYERDIE", "MSG_FISH_BOSS_CHANGELOOK"});
    frames(30);
    EXPECT_EQ(s->transform().position(), glm::vec3(0.0f)); // idle until the battle
    D::DispatchEvent("MSG_FISH_BOSS_STARTFIGHT");
    frames(2);
    EXPECT_TRUE(s->IsStartFight && e->IsStartFight);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CHANGELOOK"), 2u);
    frames(10);
    EXPECT_FALSE(s->isTrack); // the rock is passed by
    EXPECT_GT(s->transform().position().z, 0.2f);
    int n = 0;
    while (!s->isAttack && n++ < 300) frames(1);
    ASSERT_TRUE(s->isAttack);
    EXPECT_TRUE(s->Target.get() == e);
    // Strikes every cooldown: the damage truncated, 30 -> 18 -> 6 -> dead.
    while (!e->isDie && n++ < 600) frames(1);
    ASSERT_TRUE(e->isDie);
    EXPECT_LE(e->CurrentHealth, 0);
    EXPECT_EQ(e->CurrentHealth, 30 - 3 * 12);
    // No animator reports the end of its death: it ends after its time-out, once.
    wait(armyFight::kDeathSeconds + 0.5f);
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_EQ(e->maxHealth, 0);
    e->setFalse();
    frames(2);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ENEMYDIE"), 1u);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_PLAYERDIE"), 0u);
    // The winner goes back to running.
    EXPECT_FALSE(s->isAttack);
    EXPECT_TRUE(s->isRun);
    EXPECT_FALSE(s->Target);
}

TEST_F(ArmyUnits, AUnitWithNothingInSightTakesTheNearestOpponentAfterItsTimeOut) {
    // Far off to the side: running straight ahead never brings it into range.
    auto* s = unit("soldier", false, {0, 0, 0}, 50);
    auto* e = unit("enemy", true, {20, 0, 0}, 10);
    e->speed = 0;
    D::DispatchEvent("MSG_FISH_BOSS_STARTFIGHT");
    frames(60);
    EXPECT_FALSE(s->isTrack);
    wait(armyFight::kSeekSeconds);
    EXPECT_TRUE(s->isTrack || s->isAttack);
    EXPECT_TRUE(s->Target.get() == e);
    int n = 0;
    while (!e->isDie && n++ < 900) frames(1);
    EXPECT_TRUE(e->isDie);
}

TEST_F(ArmyUnits, DamageIsTruncatedAndALabelledUnitStopsAtZero) {
    auto* u = unit("enemy", true, {0, 0, 0}, 20);
    u->receiveDamage(7.9f);
    EXPECT_EQ(u->CurrentHealth, 13);
    EXPECT_FALSE(u->isDie);
    u->receiveDamage(13.0f);
    EXPECT_TRUE(u->isDie);
    // setFalse on a living unit counts nothing.
    progress_test::MessageLog log({"MSG_FISH_BOSS_ENEMYDIE"});
    auto* v = unit("other", true, {3, 0, 0}, 20);
    v->setFalse();
    frames(1);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ENEMYDIE"), 0u);
    EXPECT_TRUE(v->gameObject().activeSelf());
}

TEST_F(ArmyUnits, TheEnemyCountIsTheStagesOwn) {
    std::string error;
    auto t = kestle::Template::load("Assets/Game/res/stage/Army_stage1", &error);
    ASSERT_TRUE(t) << error;
    auto* holder = kestle::GameObject::create("holder");
    holder->setActive(false);
    made.push_back(holder);
    auto* view = t->instantiate(holder);
    ASSERT_TRUE(view);
    auto* enemy = view->transform().find("army/enemy3");
    ASSERT_TRUE(enemy);
    kestle::destroyImmediate(&enemy->gameObject());
    holder->setActive(true);
    auto* v = view->getComponent<TheArmyFightScript>();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->enemyCount, 2);
}

// --- the army view --------------------------------------------------------------------------

class ArmyView : public modes_test::ModeViewFixture {
protected:
    void SetUp() override {
        StageViewsFixture::SetUp();
        mgrDownload::create();
        mgrDownload::startDownload();
        const std::string general = "Assets/Game/res/boss/armyBoss1";
        auto t = kestle::Template::load(general);
        ASSERT_TRUE(t) << general;
        const auto key = ResLoader::getObjectCacheKey(general, ResLoader::getAssetNameByKey(general));
        ResLoader::OBJECT_CACHE[key] = ResObject{ResLoader::getAssetBundleNameByKey(general), std::make_shared<res::TemplateAsset>(t)};
        std::string cfg = config();
        const std::string rows = R"("stage_view_db": {)";
        // The next view is preloaded while the first one is eaten.
        std::string added;
        for (int k : {1, 2})
            added += R"(")" + std::to_string(2300 + k) + R"(": {"id": ")" + std::to_string(2300 + k) +
                     R"(", "mode": 22, "currModeStageRealId": ")" + std::to_string(k) +
                     R"(", "openYear": 2020, "openMonth": 1, "openDay": 1, "prefabName": "Army_stage)" +
                     std::to_string(k) + R"(", "showNextWordEatedPercent": 80, "showNextStageEatedPercent": 60,)"
                     R"( "param1": ")" + general + R"(", "param2": 0, "param3": 250},)";
        cfg.replace(cfg.find(rows), rows.size(), rows + added);
        progress_test::loadConfig(cfg);
        mgrGame::usingModeId = 22;
        startStage();
        frames(10);
    }
    void TearDown() override {
        ResLoader::OBJECT_CACHE.clear();
        mgrDownload::reset();
        StageViewsFixture::TearDown();
    }
    TheArmyFightScript* view() const { return viewObj() ? viewObj()->getComponent<TheArmyFightScript>() : nullptr; }
    armyFight* soldier(size_t i) const { return view()->soldierList[i]->getComponent<armyFight>(); }
    // Swallows the view's props (the first view's lane: 18 of eat type 1) and waits for
    // the soldier controls.
    void toFight() {
        D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
        frames(1);
        for (auto* e : viewObj()->getComponentsInChildren<EatableObjectScript>())
            D::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", e);
        frames(2);
        frames(2, 1.0f);
        frames(120);
    }
    void send(const char* msg, std::any d = {}) {
        D::DispatchEvent(msg, std::move(d));
        frames(1);
    }
};

TEST_F(ArmyView, SwallowedObjectsArmTheirSoldiersAndOnlyArmedSoldiersAnswerTheirCall) {
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    ASSERT_EQ(v->soldierList.size(), 4u);
    EXPECT_EQ(v->enemyCount, 3);
    EXPECT_EQ(soldier(0)->maxHealth, 0);
    EXPECT_EQ(v->adSoldierList[0]->getComponent<armyFight>()->maxHealth, 500);
    progress_test::MessageLog log({"MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON", "MSG_FISH_BOSS_SHOWFIGHTBUTTON"});
    toFight();
    EXPECT_EQ(soldier(0)->maxHealth, 18);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(soldier(i)->maxHealth, 0) << i;
    ASSERT_EQ(log.count("MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON"), 3u);
    EXPECT_EQ(std::any_cast<int>(log.payloads[0]), 2);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_SHOWFIGHTBUTTON"), 1u);

    // Eat types and indexes outside the list, and wrong payloads, change nothing.
    for (int t : {0, 5, -1}) send("MSG_FISH_BOSS_ADDSOLDIER", t);
    send("MSG_FISH_BOSS_ADDSOLDIER", std::string("1"));
    for (int i : {-1, 4, 1}) send("MSG_FISH_BOSS_ACTIVESOLDIER", i); // 1: soldier 2 has no health
    send("MSG_FISH_BOSS_ACTIVESOLDIER", 0.0f);
    EXPECT_EQ(soldier(0)->maxHealth, 18);
    EXPECT_EQ(v->playerCount, 0);
    EXPECT_FALSE(v->soldierList[1]->activeSelf());

    // Soldier 1 jumps in once, from the spawn point to the first landing place.
    send("MSG_FISH_BOSS_ACTIVESOLDIER", 0);
    send("MSG_FISH_BOSS_ACTIVESOLDIER", 0);
    EXPECT_EQ(v->playerCount, 1);
    auto& t = soldier(0)->transform();
    EXPECT_GT(t.position().y, 0.0f); // in the air
    frames(40);
    EXPECT_NEAR(t.position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(t.position().z, 1.5f, 1e-3f);
    EXPECT_NEAR(t.position().y, 0.0f, 1e-3f);
    EXPECT_EQ(soldier(0)->CurrentHealth, 18);
    EXPECT_FALSE(soldier(0)->IsStartFight); // stands until the battle
}

TEST_F(ArmyView, TheBattleIsWonWhenEveryEnemyOfTheStageHasFallen) {
    toFight();
    auto* v = view();
    ASSERT_TRUE(v);
    send("MSG_FISH_BOSS_ACTIVESOLDIER", 0);
    send("MSG_FISH_BOSS_STARTFIGHT");
    frames(2);
    EXPECT_TRUE(v->isStartFight);
    // The ad soldiers join the running battle at once.
    send("MSG_FISH_BOSS_ACTIVEADSOLDIER");
    send("MSG_FISH_BOSS_ACTIVEADSOLDIER");
    EXPECT_EQ(v->playerCount, 3);
    EXPECT_TRUE(v->adSoldierList[1]->getComponent<armyFight>()->IsStartFight);
    // The next stage's view, loaded ahead, keeps its enemies out of this battle.
    auto* next = stage->nextStageViewObject.get();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name(), "Army_stage2");
    for (auto* u : next->getComponentsInChildren<armyFight>()) EXPECT_FALSE(u->IsStartFight) << u->name();
    progress_test::MessageLog log({"MSG_FISH_BOSS_ISFIGHTINGOVER", "MSG_FISH_BOSS_CAN_MOVE", "GAME_STAGE_REFRESH"});
    const kestle::Handle<TheArmyFightScript> kept(v);
    int n = 0, enemies = -1, players = -1;
    while (kept && !kept->isOver && n++ < 60 * 60) {
        frames(1);
        if (kept) enemies = kept->enemyCount, players = kept->playerCount;
    }
    ASSERT_TRUE(!kept || kept->isOver) << "the battle never ended";
    EXPECT_EQ(enemies, 0);
    EXPECT_GE(players, 1);
    frames(5);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ISFIGHTINGOVER"), 1u);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CAN_MOVE"), 1u);
    EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u); // the dialog's answer, given without a dialog
    EXPECT_EQ(mgrGame::getCurrStageId(), 110002);
}

TEST_F(ArmyView, StartingTheBattleWithoutSoldiersLosesAtOnce) {
    toFight();
    progress_test::MessageLog log({"MSG_FISH_BOSS_ISFIGHTINGOVER", "GAME_STAGE_REFRESH"});
    send("MSG_FISH_BOSS_STARTFIGHT");
    frames(3);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ISFIGHTINGOVER"), 1u);
    EXPECT_EQ(log.count("GAME_STAGE_REFRESH"), 1u);
    EXPECT_EQ(mgrGame::getCurrStageId(), 110001);
}

} // namespace

namespace {

TEST_F(ArmyView, AFieldWithoutAnyUnitIsStillDecidedByTheFightControl) {
    toFight();
    for (auto* u : viewObj()->getComponentsInChildren<armyFight>(true)) kestle::destroyImmediate(&u->gameObject());
    progress_test::MessageLog log({"MSG_FISH_BOSS_ISFIGHTINGOVER", "MSG_FISH_BOSS_CHANGELOOK"});
    send("MSG_FISH_BOSS_STARTFIGHT");
    frames(3);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_CHANGELOOK"), 0u);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ISFIGHTINGOVER"), 1u);
    EXPECT_EQ(mgrGame::getCurrStageId(), 110001);
}

} // namespace
