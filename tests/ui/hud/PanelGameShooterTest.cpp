// The shooter mode's HUD (mode 31): which unit buttons show, the price each shows and
// charges (its ratio level and factor), the ad icon against the money, and the kill
// counter. The shooter view is a small one built here and made the base stage's view.
#include "tests/ui/hud/HudFixture.h"

#include "modes/shooter/ShooterLevelViewScript.h"
#include "modes/shooter/ShooterPlayerScript.h"

#include "gameplay/stage/stageBase.h"
#include "services/sdk/SdkStruct.h"
#include "platform/kestle/GameObject.h"

namespace hud_test {
namespace {

using kestle::GameObject;

class ShooterHud : public HudTest {
protected:
    // Two range levels and three rate levels.
    void editConfig(kestle::Json& doc) override {
        doc["shoot_scale_db"] = {{"0", {{"id", "0"}, {"scale", 1.0}, {"shootDistance", 6.0}}},
                                 {"1", {{"id", "1"}, {"scale", 1.5}, {"shootDistance", 9.5}}}};
        doc["shoot_gap_db"] = {{"0", {{"id", "0"}, {"shootGap", 0.5}}},
                               {"1", {{"id", "1"}, {"shootGap", 0.3}}},
                               {"2", {{"id", "2"}, {"shootGap", 0.25}}}};
        doc["shoot_solider_db"] = {{"1", {{"id", "1"}, {"damge", 10}}}, {"2", {{"id", "2"}, {"damge", 20}}}};
    }

    // Mode 31's panel with a view of two unit levels and `decoCount` decoration targets
    // needed, started (it holds its first unit).
    void openShooter(int decoCount = 3) {
        mgrGame::usingModeId = 31;
        openGame();
        auto* base = panel->stageObject->getComponentInChildren<stageBase>(true);
        ASSERT_NE(base, nullptr);
        auto* v = GameObject::create("CoinShoot_test");
        view = v->addComponent<ShooterLevelViewScript>();
        auto* templates = GameObject::create("ShooterTemplateObject", v);
        templates->setActive(false);
        for (int lv = 0; lv < 2; ++lv)
            GameObject::create("unit" + std::to_string(lv), templates)->addComponent<ShooterPlayerScript>()->_lv = lv;
        view->ShooterTemplateObject = kestle::Handle<GameObject>(templates);
        view->rootShooterObject = kestle::Handle<GameObject>(GameObject::create("rootShooterObject", v));
        view->circleDecoCountList = {decoCount};
        base->currStageViewObject = kestle::Handle<GameObject>(v);
        frame();
        ASSERT_EQ(panel->shooterView(), view);
        ASSERT_EQ(view->scriptShooterList.size(), 1u);
    }
    static void setMoney(float plain) {
        mgrGame::subPlayerMoney(mgrGame::getPlayerItemMoney());
        mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(plain));
    }

    ShooterLevelViewScript* view = nullptr;
};

TEST_F(ShooterHud, AddShowsUntilSixteenUnitsAndMergeWhileAPairBelowTheTopLevelStands) {
    openShooter();
    setMoney(1e6f);
    panel->refreshShootBtnsStatus();
    EXPECT_TRUE(panel->buttonShootAddUnit->visible());
    EXPECT_FALSE(panel->buttonShootMergeUnit->visible()) << "one unit";
    EXPECT_TRUE(panel->buttonShootBiggerUnit->visible());
    EXPECT_TRUE(panel->buttonShootFasterUnit->visible());

    panel->on_click_buttonShootAddUnit();
    EXPECT_EQ(view->scriptShooterList.size(), 2u);
    EXPECT_TRUE(panel->buttonShootMergeUnit->visible()) << "two level-0 units";
    panel->on_click_buttonShootMergeUnit();
    EXPECT_EQ(view->scriptShooterList.size(), 1u);
    EXPECT_EQ(view->_mergeedShooterCount, 1);
    EXPECT_FALSE(panel->buttonShootMergeUnit->visible()) << "one unit of the top level";

    while (view->canAddShooter()) panel->doClickShootAddUnit(true);
    panel->refreshShootBtnsStatus();
    EXPECT_FALSE(panel->buttonShootAddUnit->visible());
    const size_t before = view->scriptShooterList.size();
    panel->doClickShootAddUnit(true); // as an ad reward arriving late
    EXPECT_EQ(view->scriptShooterList.size(), before) << "never a seventeenth unit";
}

TEST_F(ShooterHud, EachPurchaseChargesThePriceShownAndTheNextUnitCostsFiveTimesMore) {
    openShooter();
    setMoney(1000);
    panel->refreshShootBtnsStatus();
    auto charged = [this](void (PanelGame::*click)(), const wexa::Text* cost) {
        const std::string shown = cost->text();
        const ItemMoney before = mgrGame::getPlayerItemMoney();
        (panel.get()->*click)();
        frame();
        const ItemMoney paid = mgrGame::subItemMoneyPrice(before, mgrGame::getPlayerItemMoney());
        EXPECT_EQ(PanelGame::upgradePriceText(paid), shown);
        return paid;
    };
    auto times = [](const ItemMoney& a, const ItemMoney& b) {
        return mgrGame::divideItemMoneyPrice(a, b).pirce;
    };
    // The first unit was free (counted as bought): the ratio level is 1 for the first
    // two purchases, then the count.
    const ItemMoney first = charged(&PanelGame::on_click_buttonShootAddUnit, panel->labelCostShootAddUnit);
    EXPECT_TRUE(mgrGame::isFirstItemMoneyBigger(first, mgrGame::adaptItemMoneyPrice(0)));
    EXPECT_EQ(view->_addedShooterCount, 2);
    const ItemMoney second = charged(&PanelGame::on_click_buttonShootAddUnit, panel->labelCostShootAddUnit);
    EXPECT_NEAR(times(second, first), 5.0f, 0.01f) << "ratio level 2";
    // Range and rate: factor 3 at the next level (ratio 1 for level 1).
    const ItemMoney bigger = charged(&PanelGame::on_click_buttonShootBiggerUnit, panel->labelCostShootBiggerUnit);
    EXPECT_NEAR(times(bigger, first), 3.0f, 0.01f);
    EXPECT_EQ(mgrGame::getShootScaleLevel(), 1);
    const ItemMoney faster = charged(&PanelGame::on_click_buttonShootFasterUnit, panel->labelCostShootFasterUnit);
    EXPECT_NEAR(times(faster, bigger), 1.0f, 0.01f);
    EXPECT_EQ(mgrGame::getShootSpeedLevel(), 1);
    EXPECT_EQ(panel->labelInfoShootFasterUnit->text(), "射速:0.25s") << "the next level's gap";
    // The top range level: no price, the current range.
    EXPECT_FALSE(panel->groupCostShootBiggerUnit->visible());
    EXPECT_FALSE(panel->groupAdShootBiggerUnit->visible());
    EXPECT_EQ(panel->labelInfoShootBiggerUnit->text(), "射距:950m");
}

TEST_F(ShooterHud, ShortMoneyShowsTheAdIconOfTheButtonsOwnPointAndItsAdAddsTheUnitFree) {
    setActive({"shoot_coin_add_unit"});
    openShooter();
    setMoney(0);
    panel->refreshShootBtnsStatus();
    EXPECT_TRUE(panel->groupAdShootAddUnit->visible());
    EXPECT_FALSE(panel->groupCostShootAddUnit->visible());
    const uint64_t requests = mgrAdv::lastRequestId();
    panel->on_click_buttonShootAddUnit();
    EXPECT_EQ(mgrAdv::lastRequestId(), requests + 1) << "the ad shown is the ad asked for";
    // The channel's answer: a success for that request.
    AdvUserData asked;
    asked.advName = "shoot_coin_add_unit";
    SdkStruct::R_openAdvResult answer;
    answer.code = 1;
    answer.userData = asked.toJsonText();
    mgrAdv::onAdvShowResult_V6(answer);
    frame();
    EXPECT_EQ(view->scriptShooterList.size(), 2u);
    EXPECT_EQ(view->_addedShooterCount, 1) << "an ad's unit is not counted as bought";
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), mgrGame::adaptItemMoneyPrice(0));

    // Without its own point (the capacity point alone) the button offers the purchase,
    // and a click with too little money toasts and adds nothing.
    setActive({"levelup_hole_capacity"});
    panel->refreshShootBtnsStatus();
    EXPECT_FALSE(panel->groupAdShootAddUnit->visible());
    EXPECT_TRUE(panel->groupCostShootAddUnit->visible());
    progress_test::MessageLog tips({"UI_SHOW_TIP"});
    panel->on_click_buttonShootAddUnit();
    frame();
    EXPECT_EQ(mgrAdv::lastRequestId(), requests + 1);
    ASSERT_EQ(tips.payloads.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(tips.payloads[0]), "金币不足");
    EXPECT_EQ(view->scriptShooterList.size(), 2u);
}

TEST_F(ShooterHud, KillCounterFollowsTheViewsMessage) {
    openShooter(4);
    auto* num = dynamic_cast<wexa::Text*>(panel->comShootCoinTip->getChild("labelNum"));
    ASSERT_NE(num, nullptr);
    view->killedDecoUnitCount = 3;
    QKEventDispatcher::DispatchEventImm(ShooterLevelViewScript::MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED);
    EXPECT_EQ(num->text(), "3/4");
}

} // namespace
} // namespace hud_test
