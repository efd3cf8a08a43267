// The battle view (mode 13) played on the base stage over DuiZhan_stage1: the computer
// holes it creates, its clock with pause, resume and revive, the fights between holes,
// the player and the objects, the revivals and the rank list.
#include "modes/battle/BattleRules.h"
#include "modes/battle/EatableObjectScriptBattle.h"
#include "modes/battle/LevelViewScriptBattle.h"
#include "modes/battle/enemyHoleRealScript.h"

#include "tests/modes/ModeViewFixture.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/numbers/KilledEnemyAddTextScript.h"

#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/Log.h"
#include "platform/tween/TransformTweens.h"

#include <set>
#include <string>
#include <vector>

namespace {

using D = QKEventDispatcher;

std::string names(int skip) {
    std::string t = R"("enemy_name_db": {)";
    for (int i = 1; i <= 12; ++i) {
        if (i == skip) continue;
        if (t.back() != '{') t += ",";
        t += "\"" + std::to_string(i) + R"(": {"id": ")" + std::to_string(i) + R"(", "name": "电脑)" + std::to_string(i) + "\"}";
    }
    return t + "}";
}

class BattleView : public modes_test::ModeViewFixture {
protected:
    void SetUp() override {
        StageViewsFixture::SetUp();
        play(0);
    }
    // The mode's view row and the names table without row `skip` (0: all twelve).
    void play(int skip) {
        useMode(13, R"("65001": {"id": "65001", "mode": 13, "currModeStageRealId": "1", "openYear": 2020,
                    "openMonth": 1, "openDay": 1, "prefabName": "DuiZhan_stage1", "showNextWordEatedPercent": 70,
                    "showNextStageEatedPercent": 60})",
                names(skip));
        mgrGame::setHoleRealScaleLevel(0);
    }
    LevelViewScriptBattle* view() const {
        return viewObj() ? viewObj()->getComponent<LevelViewScriptBattle>() : nullptr;
    }
    std::vector<enemyHoleRealScript*> holes() const {
        std::vector<enemyHoleRealScript*> out;
        for (const auto& h : view()->enemyHoleObjectList)
            if (auto* e = h.get()) out.push_back(e);
        return out;
    }
    void startBattle() {
        D::DispatchEvent("MSG_DUI_ZHAN_START");
        frames(2);
    }
    glm::vec3 playerPos() const { return stage->holeReal()->transform().position(); }
    // A hole that stands still at `at` with level `lv`.
    void park(enemyHoleRealScript& h, glm::vec3 at, int lv) {
        h.stopMove();
        h.enemyLv = lv;
        h.transform().setPosition(at);
    }
    // Every other hole far away and still, so that only the chosen ones meet.
    void parkOthersAway(const std::set<enemyHoleRealScript*>& keep) {
        float x = -24;
        for (auto* h : holes())
            if (!keep.count(h)) park(*h, {x += 4, 0, -24}, h->enemyLv);
    }
};

TEST_F(BattleView, CreatesSevenToTwelveNamedHolesOfLevelZeroOrOneInTheArea) {
    startStage();
    frames(3);
    ASSERT_TRUE(view()) << viewName();
    const auto list = holes();
    ASSERT_GE(list.size(), 7u);
    ASSERT_LE(list.size(), 12u);
    const glm::vec3 lb = view()->areaLeftBottomHolder->transform().position();
    const glm::vec3 rt = view()->areaRightTopHolder->transform().position();
    int skins = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        auto* h = list[i];
        EXPECT_EQ(h->index, static_cast<int>(i));
        EXPECT_EQ(h->enemyName, "电脑" + std::to_string(i + 1));
        EXPECT_TRUE(h->enemyLv == 0 || h->enemyLv == 1) << h->enemyLv;
        EXPECT_FLOAT_EQ(h->transform().localScale().x, enemyHoleRealScript::scaleOfLevel(h->enemyLv));
        const glm::vec3 p = h->transform().position();
        EXPECT_TRUE(p.x >= lb.x && p.x <= rt.x && p.z >= lb.z && p.z <= rt.z) << p.x << "," << p.z;
        EXPECT_GE(h->_oriReviveCountDown, 5);
        EXPECT_LE(h->_oriReviveCountDown, 10);
        EXPECT_FALSE(h->bStarted);
        if (h->currUsingSkinId != 0) ++skins;
    }
    // At most five wear a skin, and the view lists exactly those.
    EXPECT_LE(skins, 5);
    EXPECT_EQ(view()->getSkinEnemyCount(), skins);
    EXPECT_EQ(view()->getLeftEnemyCount(), static_cast<int>(list.size()));
}

TEST_F(BattleView, AMissingNameRowIsLoggedAndTheHoleNamedByItsNumber) {
    play(2);
    kestle::LogCapture log;
    startStage();
    frames(2);
    ASSERT_TRUE(view());
    EXPECT_EQ(holes()[1]->enemyName, "对手2");
    EXPECT_EQ(holes()[0]->enemyName, "电脑1");
    bool logged = false;
    for (const auto& l : log.lines()) logged |= l.text.find("enemy_name_db has no row 2") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(BattleView, TheClockCountsPausesResumesAndARevivesGivesTheFullTimeAgain) {
    startStage();
    progress_test::MessageLog msgs({"MSG_REFRSH_DUI_ZHAN_LEFT_TIME", "MSG_DUI_ZHAN_NON_LEFT_TIME",
                                    "MSG_DUI_ZHAN_PAUSE_LEFT_TIME", "MSG_REFRESH_ENEMY_COUNT",
                                    "MSG_REFRESH_PLAYER_KILL_ENEMY_COUNT", "MSG_REFRSH_RANK_DATA"});
    frames(70); // before the start nothing is counted
    EXPECT_EQ(msgs.count("MSG_REFRSH_DUI_ZHAN_LEFT_TIME"), 0u);
    startBattle();
    EXPECT_EQ(msgs.count("MSG_REFRESH_ENEMY_COUNT"), 1u);
    EXPECT_EQ(msgs.count("MSG_REFRESH_PLAYER_KILL_ENEMY_COUNT"), 1u);
    EXPECT_EQ(msgs.count("MSG_REFRSH_RANK_DATA"), 1u);
    for (auto* h : holes()) EXPECT_TRUE(h->bStarted);
    auto lastTime = [&] {
        for (size_t i = msgs.names.size(); i-- > 0;)
            if (msgs.names[i] == "MSG_REFRSH_DUI_ZHAN_LEFT_TIME") return std::any_cast<std::string>(msgs.payloads[i]);
        return std::string();
    };
    frames(62);
    EXPECT_EQ(lastTime(), "01:59");

    // The mode choice holds the clock; the next touch resumes it where it was.
    D::DispatchEvent("MSG_MODE_CHOOSE_UI_SHOWING");
    frames(130);
    EXPECT_EQ(view()->goneTimeCount, 1);
    D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(62);
    EXPECT_EQ(lastTime(), "01:58");

    // Out of time: every second until the controller's pause arrives, then nothing more.
    view()->goneTimeCount = 119;
    frames(62);
    EXPECT_EQ(msgs.count("MSG_DUI_ZHAN_NON_LEFT_TIME"), 1u);
    EXPECT_EQ(msgs.count("MSG_DUI_ZHAN_PAUSE_LEFT_TIME"), 1u);
    for (auto* h : holes()) EXPECT_TRUE(h->bGameOver);
    frames(130);
    EXPECT_EQ(msgs.count("MSG_DUI_ZHAN_NON_LEFT_TIME"), 1u);
    // A touch does not resume a paused battle; the revive does, with 120 s.
    D::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(70);
    EXPECT_EQ(view()->goneTimeCount, 120);
    D::DispatchEvent("MSG_BATTLE_GAME_REVIVE");
    frames(63);
    EXPECT_EQ(lastTime(), "01:59");
    for (auto* h : holes()) {
        EXPECT_FALSE(h->bGameOver);
        // Roaming again, one leg each (the grown player may have swallowed one since).
        if (!h->bEated) {
            EXPECT_TRUE(h->moveSeq && h->moveSeq->isActive());
        }
    }
    // Two revives in a row leave one leg on a hole, not two.
    for (auto* h : holes()) {
        if (h->bEated) continue;
        park(*h, {20.5f, 0, -20.5f}, h->enemyLv);
        D::DispatchEvent("MSG_BATTLE_GAME_REVIVE");
        D::DispatchEvent("MSG_BATTLE_GAME_REVIVE");
        frames(1);
        EXPECT_EQ(tween::kill(h->transform()), 1);
        break;
    }
}

TEST(BattleRules, LevelsDecideWhoSwallowsWhom) {
    using battle::PlayerContact;
    struct Case {
        int enemyLv, playerLv;
        PlayerContact contact;
    };
    for (const Case& c : {Case{3, 2, PlayerContact::PlayerSwallowed}, Case{3, 0, PlayerContact::PlayerSwallowed},
                          Case{3, 3, PlayerContact::Nothing}, Case{3, 4, PlayerContact::EnemySwallowed}})
        EXPECT_EQ(battle::playerContact(c.enemyLv, c.playerLv), c.contact) << c.enemyLv << " vs " << c.playerLv;
    EXPECT_TRUE(battle::holeSwallowsHole(3, 2));
    EXPECT_FALSE(battle::holeSwallowsHole(3, 3));
    EXPECT_TRUE(battle::holeSwallowsObject(3, 4));
    EXPECT_FALSE(battle::holeSwallowsObject(3, 5));
}

TEST_F(BattleView, TwoHolesTouchingThePlayerEndTheRoundOnce) {
    startStage();
    startBattle();
    auto list = holes();
    auto *a = list[0], *b = list[1];
    parkOthersAway({a, b});
    frames(3);
    progress_test::MessageLog msgs({"MSG_PLAYER_HOLE_KILLED", "MSG_DUI_ZHAN_PAUSE_LEFT_TIME"});
    mgrGame::setHoleRealScaleLevel(0);
    park(*a, playerPos(), 2);
    park(*b, playerPos(), 2);
    frames(6);
    EXPECT_EQ(msgs.count("MSG_PLAYER_HOLE_KILLED"), 1u);
    EXPECT_EQ(msgs.count("MSG_DUI_ZHAN_PAUSE_LEFT_TIME"), 1u);
    for (auto* h : holes()) EXPECT_TRUE(h->bGameOver);
    // The clock running out on this lost round offers nothing more.
    progress_test::MessageLog late({"MSG_DUI_ZHAN_NON_LEFT_TIME"});
    view()->goneTimeCount = 119;
    view()->onClockTick();
    frames(1);
    EXPECT_EQ(late.count("MSG_DUI_ZHAN_NON_LEFT_TIME"), 0u);

    // After the revive the player can be swallowed again.
    D::DispatchEvent("MSG_BATTLE_GAME_REVIVE");
    frames(2);
    park(*a, {20, 0, 20}, 2);
    park(*b, {-20, 0, 20}, 2);
    frames(3);
    mgrGame::setHoleRealScaleLevel(0); // the revive grew the player two levels
    park(*a, playerPos(), 2);
    frames(4);
    EXPECT_EQ(msgs.count("MSG_PLAYER_HOLE_KILLED"), 2u);
}

TEST_F(BattleView, ThePlayerSwallowsALowerHoleTwiceAroundItsRevival) {
    startStage();
    startBattle();
    auto* a = holes()[0];
    parkOthersAway({a});
    frames(3);
    mgrGame::setHoleRealScaleLevel(3);
    progress_test::MessageLog msgs({"MSG_PLAYER_KILL_ENEMY_HOLE", "MSG_REFRESH_PLAYER_KILL_ENEMY_COUNT"});
    park(*a, playerPos(), 1);
    frames(3);
    ASSERT_EQ(msgs.count("MSG_PLAYER_KILL_ENEMY_HOLE"), 1u);
    EXPECT_TRUE(a->bEated && a->bCanRevive);
    EXPECT_EQ(view()->playerKillCount(), 1);
    EXPECT_EQ(view()->killedEnemyDict.count(a->index), 1u);
    EXPECT_EQ(view()->getLeftEnemyCount(), static_cast<int>(holes().size()) - 1);
    frames(40);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // The killed text (a copy of the hole's model) has risen and gone back to the pool.
    auto text = Pool::Inst().getByKey<kestle::GameObject>(POOL_KEY_TYPE::killedEnemyAddText);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_TRUE(text->getComponent<KilledEnemyAddTextScript>());
    Pool::Inst().putByKey(POOL_KEY_TYPE::killedEnemyAddText, text);

    // Back on the delay's tick after its death (the ticks run each second from the
    // view's start: between delay - 1 and delay seconds), under the view, its kills from 0.
    a->killCount = 4;
    const int delay = a->_oriReviveCountDown;
    wait(float(delay) - 1.1f - 43.0f / 60.0f);
    EXPECT_FALSE(a->gameObject().activeSelf());
    wait(1.3f);
    ASSERT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->gameObject().parent(), viewObj());
    EXPECT_FALSE(a->bEated);
    EXPECT_EQ(a->killCount, 0);
    EXPECT_EQ(a->reviveCountDown, delay);
    EXPECT_TRUE(view()->killedEnemyDict.empty());

    park(*a, {10, 0, 10}, 1);
    frames(3);
    park(*a, playerPos(), 1);
    frames(3);
    EXPECT_EQ(view()->playerKillCount(), 2);
    EXPECT_EQ(std::any_cast<int>(msgs.payloads.back()), 2);
}

TEST_F(BattleView, AHigherHoleSwallowsALowerOneAndEqualsPass) {
    startStage();
    startBattle();
    auto list = holes();
    auto *a = list[0], *b = list[1], *c = list[2];
    parkOthersAway({a, b, c});
    frames(3);
    mgrGame::setHoleRealScaleLevel(0);
    park(*a, {15, 0, -15}, 2);
    park(*b, {15, 0, -15}, 0);
    park(*c, {-15, 0, -15}, 2);
    frames(4);
    EXPECT_TRUE(b->bEated);
    EXPECT_EQ(a->killCount, 1);
    EXPECT_EQ(view()->killedEnemyDict.count(b->index), 1u);
    EXPECT_EQ(view()->playerKillCount(), 0);
    frames(40);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(b->gameObject().parent(), viewObj());
    // Equal levels pass.
    park(*c, {15, 0, -15}, 2);
    frames(4);
    EXPECT_FALSE(a->bEated);
    EXPECT_FALSE(c->bEated);
}

TEST_F(BattleView, ObjectsSmallEnoughAreSwallowedAndComeBackAfterThirtyTicksEvenBeforeTheStart) {
    startStage();
    frames(2);
    auto list = holes();
    parkOthersAway({list[0]});
    auto objects = viewObj()->getComponentsInChildren<EatableObjectScriptBattle>();
    EatableObjectScriptBattle *small = nullptr, *big = nullptr;
    for (auto* o : objects) {
        if (!small && o->iBattleEatType == 1) small = o;
        if (!big && o->iBattleEatType == 3) big = o;
    }
    ASSERT_TRUE(small && big);
    const glm::vec3 home = small->transform().localPosition();
    // Not started: the hole does not fight, but it swallows objects.
    park(*list[0], big->transform().position(), 0);
    frames(4);
    EXPECT_FALSE(big->bEated);
    // (It may have swallowed objects where it was made: those are listed too.)
    const size_t before = view()->enemyEatedObjectList.size();
    park(*list[0], small->transform().position(), 0);
    frames(4);
    ASSERT_TRUE(small->bEated);
    EXPECT_EQ(view()->enemyEatedObjectList.size(), before + 1);
    park(*list[0], {-20, 0, -24}, 0);
    frames(40);
    EXPECT_FALSE(small->gameObject().activeSelf());
    // The 30th tick after the swallow: between 29 and 30 s later.
    wait(28.9f - 44.0f / 60.0f);
    EXPECT_FALSE(small->gameObject().activeSelf());
    wait(1.4f);
    ASSERT_TRUE(small->gameObject().activeSelf());
    EXPECT_FALSE(small->bEated);
    EXPECT_EQ(small->reviveCountDown, 30);
    EXPECT_NEAR(small->transform().localPosition().x, home.x, 1e-4);
    EXPECT_NEAR(small->transform().localPosition().z, home.z, 1e-4);
    for (const auto& h : view()->enemyEatedObjectList) EXPECT_NE(h.get(), small);
}

TEST_F(BattleView, LevelUpsReLevelHolesAroundThePlayerWhileTheTableReachesTwoAbove) {
    startStage();
    startBattle();
    mgrGame::setHoleRealScaleLevel(1);
    D::DispatchEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC");
    frames(2);
    int changed = 0;
    for (auto* h : holes()) {
        EXPECT_TRUE(h->enemyLv >= 0 && h->enemyLv <= 3) << h->enemyLv;
        if (h->enemyLv >= 1 && h->transform().localScale().x != enemyHoleRealScript::scaleOfLevel(h->enemyLv)) {
            ++changed;
            // A re-levelled hole shows the size of the level above its own.
            EXPECT_FLOAT_EQ(h->transform().localScale().x, enemyHoleRealScript::scaleOfLevel(h->enemyLv + 1));
        }
    }
    EXPECT_GT(changed, 0);
    // The table ends at 6: from player level 5 there is no row 7, and nothing changes.
    std::vector<int> before;
    for (auto* h : holes()) before.push_back(h->enemyLv);
    mgrGame::setHoleRealScaleLevel(5);
    D::DispatchEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_POINT");
    frames(2);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(holes()[i]->enemyLv, before[i]);
}

TEST_F(BattleView, TheRankListSortsByKillsWithThePlayersRowAndLivensWhileThePlayerLags) {
    startStage();
    startBattle();
    auto list = holes();
    for (auto* h : list) h->killCount = 0;
    list[2]->killCount = 3;
    // Three kills by the player: no enlivening, whatever waits to come back.
    for (int i = 0; i < 3; ++i) view()->playerKilledEnemyList.emplace_back(list[3]);
    progress_test::MessageLog msgs({"MSG_REFRSH_RANK_DATA"});
    view()->refreshRankData();
    frames(1);
    ASSERT_EQ(msgs.count("MSG_REFRSH_RANK_DATA"), 1u);
    auto sent = std::any_cast<std::vector<rankItem>>(msgs.payloads.back());
    ASSERT_EQ(sent.size(), list.size() + 1);
    EXPECT_EQ(sent[0].killCount, 3);
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_LE(sent[i].killCount, sent[i - 1].killCount);
    int players = 0;
    for (const auto& r : sent)
        if (r.index == 999) {
            ++players;
            EXPECT_EQ(r.name, "我");
            EXPECT_EQ(r.killCount, 3);
        }
    EXPECT_EQ(players, 1);

    // Behind (0 kills) with more than three objects waiting: counts jump to 1..5 and stay.
    view()->playerKilledEnemyList.clear();
    for (auto* o : viewObj()->getComponentsInChildren<EatableObjectScriptBattle>())
        if (view()->enemyEatedObjectList.size() < 4) view()->enemyEatedObjectList.emplace_back(o);
    for (auto* h : list) h->killCount = 0;
    view()->refreshRankData();
    int jumped = 0;
    for (const auto& r : view()->rankList) {
        if (r.index == 999) continue;
        EXPECT_LE(r.killCount, 5);
        EXPECT_EQ(r.killCount, list[static_cast<size_t>(r.index)]->killCount);
        jumped += r.killCount > 0;
    }
    EXPECT_GT(jumped, 0);
}

} // namespace

namespace {



TEST_F(BattleView, AHoleThePlayerSwallowedGoesWithTheView) {
    startStage();
    startBattle();
    auto* a = holes()[0];
    parkOthersAway({a});
    frames(3);
    mgrGame::setHoleRealScaleLevel(3);
    park(*a, playerPos(), 1);
    frames(3);
    ASSERT_TRUE(a->bEated);
    // It sits under the player's hole, which outlives the view.
    kestle::Handle<kestle::GameObject> obj(&a->gameObject());
    ASSERT_NE(viewObj(), nullptr);
    kestle::destroy(viewObj());
    frames(2);
    EXPECT_FALSE(obj);
}

} // namespace
