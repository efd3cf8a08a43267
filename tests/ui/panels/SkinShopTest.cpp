// The skin shop: its tabs and their order (ad skins first, then by id), the look of each
// kind of skin, the bonus totals over every owned skin, the watched-ad count of the
// "unlock_skin" road (one owner of the unlock) and choosing the skin in use.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelNewSkinShop.h"
#include "ui/widgets/CustomNewSkinShopItem.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"
#include "services/adv/AdvUserData.h"

#include <vector>

namespace panel_test {
namespace {

class SkinShopTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        Json c = {{"adv_db", {{"unlock_skin", videoRow("unlock_skin")}}}, {"item_db", Json::object()}};
        auto skin = [&](int id, int type, Json extra) {
            Json row = {{"id", std::to_string(id)}, {"type", type}, {"icon", "ui://skin/icon_skin" + std::to_string(id)}};
            row.update(extra);
            c["skin_template_db"][std::to_string(id)] = row;
        };
        skin(601, 1, {{"bDefaultOwn", true}, {"addType", 3}, {"addCount", 5}});
        skin(602, 1, {{"bAd", true}, {"needAdCount", 3}, {"addType", 3}, {"addCount", 10}});
        skin(603, 1, {{"bAd", true}, {"needAdCount", 1}, {"bPlayedGot", true}, {"playedCount", 2},
                      {"addType", 2}, {"addCount", 2}});
        skin(604, 1, {{"bSignGot", true}, {"addType", 1}, {"addCount", 0}});
        skin(598, 1, {{"bAd", true}, {"needAdCount", 2}});
        skin(606, 1, {{"addType", 2}, {"addCount", 1}}); // had by no road the shop offers
        skin(610, 2, {{"bAd", true}, {"needAdCount", 2}, {"addType", 1}, {"addCount", 10}});
        skin(611, 2, {{"bEasterEggGot", true}, {"addType", 2}, {"addCount", 3}});
        skin(620, 3, {{"bPrizeGot", true}, {"addType", 9}, {"addCount", 4}});
        start(c);
    }
    std::shared_ptr<PanelNewSkinShop> openShop(std::any ctx = {}) {
        auto p = openLoaded<PanelNewSkinShop>(std::move(ctx));
        runFrames(30); // past the opening animation
        return p;
    }
    static std::vector<CustomNewSkinShopItem*> items(wexa::List* list) {
        std::vector<CustomNewSkinShopItem*> out;
        for (int i = 0; list && i < list->numChildren(); ++i)
            if (auto* it = dynamic_cast<CustomNewSkinShopItem*>(list->getChildAt(i))) out.push_back(it);
        return out;
    }
    static std::vector<int> ids(wexa::List* list) {
        std::vector<int> out;
        for (auto* it : items(list)) out.push_back(it->skinId);
        return out;
    }
    static CustomNewSkinShopItem* itemOf(wexa::List* list, int id) {
        for (auto* it : items(list))
            if (it->skinId == id) return it;
        return nullptr;
    }
};

TEST_F(SkinShopTest, TabsShowTheirOwnSkinsAdSkinsFirstEachGroupById) {
    auto p = openShop();
    EXPECT_EQ(p->curTabType, 1);
    EXPECT_EQ(p->typeStateCtrl->selectedIndex(), 0);
    EXPECT_TRUE(p->listShopNormal->visible());
    EXPECT_FALSE(p->listShopRare->visible());
    EXPECT_FALSE(p->listShopEpic->visible());
    EXPECT_EQ(ids(p->listShopNormal), (std::vector<int>{598, 602, 603, 601, 604, 606}));

    ASSERT_TRUE(wexa::input::click(*p->buttonRare));
    EXPECT_EQ(p->curTabType, 2);
    EXPECT_EQ(p->typeStateCtrl->selectedIndex(), 1);
    EXPECT_FALSE(p->listShopNormal->visible());
    EXPECT_TRUE(p->listShopRare->visible());
    EXPECT_EQ(ids(p->listShopRare), (std::vector<int>{610, 611}));
    auto* rare = itemOf(p->listShopRare, 610);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare->typeStateCtrl->selectedIndex(), 1);

    ASSERT_TRUE(wexa::input::click(*p->buttonEpic));
    EXPECT_EQ(ids(p->listShopEpic), (std::vector<int>{620}));
    EXPECT_TRUE(p->listShopEpic->visible());
}

TEST_F(SkinShopTest, EachKindOfSkinShowsHowItIsHad) {
    mgrGame::addSkinPlayedMainGameCount(603, 1);
    auto p = openShop();
    auto state = [&](wexa::List* l, int id) {
        auto* it = itemOf(l, id);
        return it ? it->stateCtrl->selectedIndex() : -1;
    };
    auto* normal = p->listShopNormal;
    EXPECT_EQ(state(normal, 601), 1); // owned from the start, not in use
    EXPECT_FALSE(itemOf(normal, 601)->groupAddRate->visible());
    EXPECT_EQ(itemOf(normal, 601)->labelAddRate->text(), "+5%威力");
    EXPECT_EQ(state(normal, 602), 4);
    EXPECT_EQ(itemOf(normal, 602)->buttonAd->title(), "(0/3)");
    EXPECT_TRUE(itemOf(normal, 602)->groupAddRate->visible());
    EXPECT_EQ(itemOf(normal, 602)->labelAddRate->text(), "+10%威力");
    EXPECT_EQ(state(normal, 603), 2);
    EXPECT_EQ(itemOf(normal, 603)->buttonPlayedGot->title(), "再玩1次可获得");
    EXPECT_EQ(itemOf(normal, 603)->labelAddRate->text(), "+2速度");
    EXPECT_EQ(state(normal, 604), 8);
    EXPECT_FALSE(itemOf(normal, 604)->labelAddRate->visible()); // no bonus
    EXPECT_EQ(state(normal, 606), 3);
    itemOf(normal, 606)->on_click_buttonSelect(); // not owned: not put on
    EXPECT_NE(mgrGame::getUsingSkinId(), 606);
    mgrGame::unlockSkinById(606);
    p->fillData();
    EXPECT_EQ(state(normal, 606), 5);

    // Once the plays are counted a locked play skin shows its ad progress.
    mgrGame::addSkinPlayedMainGameCount(603, 1);
    p->fillData();
    EXPECT_EQ(state(normal, 603), 4);
    EXPECT_EQ(itemOf(normal, 603)->buttonAd->title(), "(0/1)");

    wexa::input::click(*p->buttonRare);
    EXPECT_EQ(state(p->listShopRare, 611), 6);
    EXPECT_EQ(itemOf(p->listShopRare, 610)->labelAddRate->text(), "+10s时间");
    mgrGame::unlockSkinById(611);
    p->fillData();
    EXPECT_EQ(state(p->listShopRare, 611), 7);
    wexa::input::click(*p->buttonEpic);
    EXPECT_EQ(state(p->listShopEpic, 620), 10);

    // A single ad unlocks every ad skin when the remote switch says so.
    db::cop_db::b_once_ad_count = 1;
    wexa::input::click(*p->buttonNormal);
    EXPECT_EQ(itemOf(normal, 602)->buttonAd->title(), "(0/1)");
}

TEST_F(SkinShopTest, TotalsAddTheBonusesOfEveryOwnedSkinWhateverItsTab) {
    auto p = openShop();
    EXPECT_EQ(p->labelAddPower->text(), "+500%");
    EXPECT_EQ(p->labelAddTime->text(), "+0s");
    EXPECT_EQ(p->labelAddSpeed->text(), "+0");

    mgrGame::unlockSkinById(602); // power 10
    mgrGame::unlockSkinById(610); // time 10, on the rare tab
    mgrGame::unlockSkinById(611); // speed 3, rare
    mgrGame::unlockSkinById(620); // an unknown kind adds nothing
    p->fillData();
    EXPECT_EQ(p->labelAddPower->text(), "+1500%");
    EXPECT_EQ(p->labelAddTime->text(), "+10s");
    EXPECT_EQ(p->labelAddSpeed->text(), "+3");
    EXPECT_EQ(itemOf(p->listShopNormal, 602)->labelAddRate->text(), "+10%威力");
}

TEST_F(SkinShopTest, AWatchedAdCountsForItsSkinAndNeverTakesTheUnlockBack) {
    auto p = openShop();
    ASSERT_TRUE(wexa::input::click(*itemOf(p->listShopNormal, 602)->buttonAd));
    runFrames(70); // the debug answer comes 1 s later
    EXPECT_EQ(mgrGame::getSkinInfo(602)->adedCount, 1);
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(602));
    EXPECT_EQ(itemOf(p->listShopNormal, 602)->buttonAd->title(), "(1/3)");

    // A success message that answers no request counts nothing, nor does another point.
    AdvUserData fake;
    fake.advName = "unlock_skin";
    fake.param = "602";
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, fake);
    fake.advName = "add_time";
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, fake);
    EXPECT_EQ(mgrGame::getSkinInfo(602)->adedCount, 1);

    // The main game panel, registered before the shop, unlocks the skin on the same
    // success: the shop's count after it leaves it unlocked.
    struct MainPanel : IEventListener {
        bool isListenerValid() override { return true; }
    } mainPanel;
    p->close(true);
    runFrames(2);
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, &mainPanel, [](const std::any& d) {
        const auto& e = std::any_cast<const AdvUserData&>(d);
        if (e.advName == "unlock_skin" && e.param == "602") {
            mgrGame::unlockSkinById(602);
            mgrGame::setUsingSkinId(602);
        }
    });
    p = openShop();
    ASSERT_TRUE(wexa::input::click(*itemOf(p->listShopNormal, 602)->buttonAd));
    runFrames(70);
    QKEventDispatcher::RemoveEvent(&mainPanel);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(602));
    EXPECT_EQ(mgrGame::getSkinInfo(602)->adedCount, 2);
    EXPECT_EQ(itemOf(p->listShopNormal, 602)->stateCtrl->selectedIndex(), 0); // owned and in use
}

TEST_F(SkinShopTest, SelectingPutsTheSkinOnOnceAndTheShopRedraws) {
    auto p = openShop();
    Messages changed({BASE_MSG::MSG_USING_SKIN_CHANGED});
    ASSERT_TRUE(wexa::input::click(*itemOf(p->listShopNormal, 601)->buttonSelect));
    runFrames(2);
    EXPECT_EQ(mgrGame::getUsingSkinId(), 601);
    EXPECT_EQ(changed.count(BASE_MSG::MSG_USING_SKIN_CHANGED), 1u);
    EXPECT_EQ(itemOf(p->listShopNormal, 601)->stateCtrl->selectedIndex(), 0);
    // In use now, the item shows no select button; choosing it again changes nothing.
    itemOf(p->listShopNormal, 601)->on_click_buttonSelect();
    runFrames(2);
    EXPECT_EQ(changed.count(BASE_MSG::MSG_USING_SKIN_CHANGED), 1u);
}

TEST_F(SkinShopTest, TheEmptyAreaAndTheCloseButtonCloseRunningTheCallbackOnce) {
    for (bool viaEmpty : {true, false}) {
        SCOPED_TRACE(viaEmpty ? "empty area" : "close button");
        int runs = 0;
        PanelNewSkinShopContext c;
        c.closeCb = [&] { ++runs; };
        auto p = openShop(c);
        if (viaEmpty) wexa::input::clickAt(p->resNode->localToGlobal({20, 20})); // above the shop
        else ASSERT_TRUE(wexa::input::click(*p->buttonClose));
        runFrames(30);
        EXPECT_TRUE(p->isClosed());
        EXPECT_EQ(runs, 1);
    }
}

} // namespace
} // namespace panel_test
