// The hole's handling of a swallowed object: the full rule per mode and buff, the pay
// of every mode with its floating text, the key and the prize box, the money machine's
// enter and leave messages with the doors, and the enemy-kill reward.
#include "MoneyFixture.h"

#include "gameplay/money/StagePrice.h"
#include "gameplay/numbers/MoneyAddTextScript.h"

#include "framework/config/db.h"

namespace {

using gameplay_test::MoneyFixture;
using kestle::GameObject;
using progress_test::MessageLog;

// Has a started hole without the extra parts of the look, since these tests read its lists, the
// money and the floating text.
class HolePay : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        hole = makeHole();
        runFrames(1); // start: the registrations
    }
    // Sends the message instead of calling the handler, so the hole's registration is tested as
    // well. The pump delivers it, and load and pay are up to date on return.
    void eat(EatableObjectScript* e) {
        QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", e);
        pump();
    }
    playerHoleRealScript* hole = nullptr;
};

struct FullCase {
    const char* name;
    int mode;
    const char* buff; // item set to 0, or null
    int load;
    bool full;
};

// The base capacity is 3, and item 701 adds 20, which puts the limit at 23: a load of 22 is not
// full and 23 is. With 704 even 50 objects do not fill the hole.
TEST_F(HolePay, FullRuleByModeAndCapacityBuffs) {
    const FullCase cases[] = {
        {"below capacity", 0, nullptr, 2, false},
        {"at capacity", 0, nullptr, 3, true},
        {"concert mode fills", 30, nullptr, 3, true},
        {"battle never fills", 13, nullptr, 5, false},
        {"boss main game never fills", 28, nullptr, 5, false},
        {"small man never fills", 18, nullptr, 4, false},
        {"double capacity: 3 + 20", 0, "701", 22, false},
        {"double capacity full at 23", 0, "701", 23, true},
        {"infinite capacity", 0, "704", 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One hole serves all cases, so the list and the full status are both reset; a case that
        // ended full would otherwise spoil the next.
        hole->cleanEatedObjecgtList();
        hole->changeHoleCapacityFullStatus(false);
        mgrGame::setUsingModeId(c.mode);
        // Both buffs are cleared before the wanted one is set, because the cases before the last
        // one leave 701 on.
        setBuff("701", false);
        setBuff("704", false);
        if (c.buff) setBuff(c.buff, true);
        for (int i = 0; i < c.load; ++i) eat(swallowed(1));
        EXPECT_EQ(hole->isCapacityFull(), c.full);
        EXPECT_EQ(hole->fullObjectContainer->activeSelf(), c.full);
        // The load is counted in the modes that never fill, too; only the full status differs
        // there.
        EXPECT_EQ(static_cast<int>(hole->eatedObjectList.size()), c.load);
    }
}

struct PayCase {
    const char* name;
    int mode;
    int eatType;
    bool sellBuff;
    bool smallMan;
    const char* money; // added to the player's money, "" = nothing
    const char* text;  // the floating text, "" = none
};

class PayByMode : public HolePay, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayByMode, PaysAndShows) {
    const PayCase& c = GetParam();
    mgrGame::setUsingModeId(c.mode);
    // The buff doubles the pay: a type-3 object is worth 25 in mode 13, so the player gets and
    // sees 50.
    setBuff("703", c.sellBuff);
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    const int verrinBefore = mgrGame::iVerrinPower;
    const int score18 = mgrGame::iScoreSmallMan, exp18 = mgrGame::iExpSmallMan;
    auto* e = swallowed(c.eatType);
    e->bSmallMan = c.smallMan;
    MessageLog msgs({"REFRESH_EATED_OBJECT_PROGRESS", "REFRESH_EATED_OBJECT_PROGRESS_COUNT"});
    eat(e);
    // A second pump, for messages that handlers sent while the first one was being delivered.
    pump();
    // Load and points count in every mode.
    ASSERT_EQ(hole->eatedObjectList.size(), 1u);
    EXPECT_EQ(hole->getStageEatedCount(), c.eatType);
    ASSERT_EQ(msgs.count("REFRESH_EATED_OBJECT_PROGRESS"), 1u);
    // The percentage must be the first payload logged and must be a float; any other type makes
    // any_cast throw.
    EXPECT_FLOAT_EQ(std::any_cast<float>(msgs.payloads[0]), hole->getEatedPercent());
    const ItemMoney after = mgrGame::getPlayerItemMoney();
    if (*c.money) {
        // The difference goes through the same formatter as the floating text, so the money paid
        // and the text shown are compared in one notation.
        EXPECT_EQ(MoneyAddTextScript::formatMoneyText(mgrGame::subItemMoneyPrice(after, before)), c.money);
    } else {
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(shownText(), c.text);
    if (c.mode == 18) {
        EXPECT_EQ(mgrGame::iScoreSmallMan, score18 + c.eatType);
        // Each object adds its type to the score of mode 18, but only a small man adds to the
        // experience.
        EXPECT_EQ(mgrGame::iExpSmallMan, exp18 + (c.smallMan ? c.eatType : 0));
    }
    if (c.mode == 24) {
        EXPECT_GT(mgrGame::iVerrinPower, verrinBefore);
    }
}

// Stage 1 prices: type 1 = 1, type 2 = 5, type 3 = 25.
INSTANTIATE_TEST_SUITE_P(
    Modes, PayByMode,
    ::testing::Values(PayCase{"mode11_type2", 11, 2, false, false, "+5", "+5"},
                      PayCase{"mode13_type3_doubled", 13, 3, true, false, "+50", "+50"},
                      PayCase{"mode30_type1", 30, 1, false, false, "+1", "+1"},
                      PayCase{"common_mode_sells_at_the_machine", 0, 3, false, false, "", ""},
                      PayCase{"mode18_small_man", 18, 2, false, true, "", "+2"},
                      PayCase{"mode18_other", 18, 3, false, false, "", "+3"},
                      PayCase{"mode24_power_no_money", 24, 1, false, false, "", "+79"},
                      PayCase{"mode26_power_no_money", 26, 3, false, false, "", "+3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HolePay, PowerTextWritesItsDecimalPointAsUnderscore) {
    // The glyph set has no ".": a fractional power reads with "_" (power 1.5 at level 1).
    mgrGame::setUsingModeId(26);
    mgrGame::upgradeHolePowerLevel(true, 1);
    ASSERT_EQ(mgrGame::getHoleRealPowerLevel(), 1);
    // Type 3 times power 1.5 is 4.5, which the text writes as 4_5.
    eat(swallowed(3));
    EXPECT_EQ(shownText(), "+4_5");
}

TEST_F(HolePay, DoubledPriceIsNormalisedBeforeItIsShownAndStored) {
    // A doubled 600 is 1.2K, shown as such, and 1.2K is what the store gets.
    EXPECT_EQ(money::doubled({600, ""}), (ItemMoney{1.2f, "K"}));
    EXPECT_EQ(MoneyAddTextScript::formatMoneyText(money::doubled({600, ""})), "+1_2K");
}

TEST_F(HolePay, SaucerDownedAddsTheLoadButNoScore) {
    mgrGame::setUsingModeId(19);
    auto* ufo = GameObject::create("ufo", &hole->gameObject());
    // The hole takes this object as its saucer, and its inactive state stands for the saucer being
    // down. Load and points still rise by the swallowed object, but score, energy and text stay as
    // they were until it is active again.
    hole->UFOOwnSkinObject = kestle::Handle<GameObject>(ufo);
    ufo->setActive(false);
    const int score = mgrGame::iScoreUFO, energy = mgrGame::iEnergyUFO;
    eat(swallowed(2));
    EXPECT_EQ(hole->eatedObjectList.size(), 1u);
    EXPECT_EQ(hole->getStageEatedCount(), 2);
    EXPECT_EQ(mgrGame::iScoreUFO, score);
    EXPECT_EQ(mgrGame::iEnergyUFO, energy);
    EXPECT_EQ(shownText(), "");
    ufo->setActive(true);
    eat(swallowed(2));
    EXPECT_EQ(mgrGame::iScoreUFO, score + 2);
    EXPECT_EQ(shownText(), "+2");
}

TEST_F(HolePay, KeyAndPrizeBoxChangeNeitherLoadNorPoints) {
    MessageLog msgs({"MSG_MAIN_GAME_KEY_EATED", "REFRESH_EATED_OBJECT_PROGRESS"});
    mgrGame::setUsingModeId(26);
    auto* key = swallowed(3);
    // An ordinary type-3 object shows +3 in this mode and counts as load, so the flag has to be
    // looked at before the general handling. The same goes for the prize box below.
    key->bMainGameKey = true;
    const int keys = mgrGame::getMainGameGotKeyCount();
    eat(key);
    pump();
    auto* box = swallowed(3);
    box->bMainGamePrizeBox = true;
    eat(box);
    pump();
    EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), keys + 1);
    EXPECT_EQ(msgs.count("MSG_MAIN_GAME_KEY_EATED"), 1u);
    EXPECT_EQ(msgs.count("REFRESH_EATED_OBJECT_PROGRESS"), 0u);
    EXPECT_TRUE(mgrGame::bMainGameEatedPrizeBox);
    EXPECT_TRUE(hole->eatedObjectList.empty());
    EXPECT_EQ(hole->getStageEatedCount(), 0);
    EXPECT_FLOAT_EQ(hole->getEatedPercent(), 0.0f);
}

TEST_F(HolePay, MachineEnterOpensTheDoorsAndLeaveAppliesTheRule) {
    for (int i = 0; i < 3; ++i) eat(swallowed(1));
    ASSERT_TRUE(hole->isCapacityFull());
    QKEventDispatcher::DispatchEvent("MSG_ENTER_MONEY_MACHINE_COLLIDER");
    pump();
    EXPECT_TRUE(hole->bMoneyMachineHited);
    // Entering lifts the full status although all three objects are still in the hole.
    EXPECT_FALSE(hole->isCapacityFull());
    EXPECT_FALSE(hole->fullObjectContainer->activeSelf());
    // The capacity buffs' messages wait while the hole is in the machine...
    QKEventDispatcher::DispatchEvent("MSG_AD_DOUBLE_HOLE_CAPACITY");
    pump();
    EXPECT_FALSE(hole->isCapacityFull());
    // ...but a swallow there applies the rule.
    eat(swallowed(1));
    EXPECT_TRUE(hole->isCapacityFull());
    QKEventDispatcher::DispatchEvent("MSG_ENTER_MONEY_MACHINE_COLLIDER");
    pump();
    // Four objects are loaded at this point, and removing two leaves 2 of 3. Leaving the machine
    // applies the rule to that number, and one more swallow fills the hole again.
    hole->tryRemoveOneEatedObject();
    hole->tryRemoveOneEatedObject();
    QKEventDispatcher::DispatchEvent("MSG_OUT_MONEY_MACHINE_COLLIDER");
    pump();
    EXPECT_FALSE(hole->bMoneyMachineHited);
    EXPECT_FALSE(hole->isCapacityFull()); // 2 left of 3
    eat(swallowed(1));
    EXPECT_TRUE(hole->isCapacityFull());
    // Outside, the buff's message re-applies the rule: 3 of 23 is not full.
    setBuff("701", true);
    QKEventDispatcher::DispatchEvent("MSG_AD_DOUBLE_HOLE_CAPACITY");
    pump();
    EXPECT_FALSE(hole->isCapacityFull());
}

TEST_F(HolePay, EnemyKillPaysTheAmountItShows) {
    mgrGame::setUsingModeId(13);
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    // No object is swallowed here: the message alone triggers the reward, and the test does not
    // switch on the selling buff, so the doubling belongs to the kill itself.
    QKEventDispatcher::DispatchEvent("MSG_PLAYER_KILL_ENEMY_HOLE");
    pump();
    // Twice the type-3 price (25) is shown, and paid.
    EXPECT_EQ(shownText(), "+50");
    // Checked apart from the text, because the shown and the stored amount could differ.
    EXPECT_EQ(mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before), (ItemMoney{50, ""}));
}

TEST_F(HolePay, CleanDestroysBothListsAndTheRevivedHoleGrowsTwoLevels) {
    auto* a = swallowed(2);
    kestle::Handle<GameObject> aObj(&a->gameObject());
    eat(a);
    eat(swallowed(1));
    hole->cleanEatedObjecgtList();
    // The handle is checked after a frame, which gives the destruction of the swallowed objects
    // time to take effect.
    runFrames(1);
    EXPECT_TRUE(hole->eatedObjectList.empty());
    EXPECT_TRUE(hole->fishBossEateObject.empty());
    EXPECT_EQ(hole->getStageEatedCount(), 0);
    // An empty handle proves that the object itself was destroyed and not just dropped from the
    // list.
    EXPECT_FALSE(aObj);
    mgrGame::setUsingModeId(13);
    const int level = mgrGame::getHoleRealScaleLevel();
    QKEventDispatcher::DispatchEvent("MSG_BATTLE_GAME_REVIVE");
    pump();
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), level + 2);
}

} // namespace
