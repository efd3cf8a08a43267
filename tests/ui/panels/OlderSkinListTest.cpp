// The older skin list: which skins it lists (opening date, the mode's skin kind) and in
// which order, the item states in the plain and the diamond mode, buying with
// diamonds, taking the skin off, and closing on any successful skin unlock.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelShop.h"
#include "ui/widgets/CustomItemShop.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "platform/kestle/Clock.h"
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

// Six skins, 701 to 706, are laid out so that each one meets a different filter or item state, and
// the tests read the list back through its CustomItemShop children. What is listed depends on the
// clock's date and on the mode in use; how an item looks depends on the unlocked skins, the held
// items and the diamond switch. After changing the date or the switch a test calls refreshData
// itself, while a change of skin redraws the list within the next frames.
class OlderSkinListTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        // The ad row lets a locked skin be unlocked by an ad. Diamonds (item 1) start at 0, and 2
        // fragments of item 9001 are held towards skin 706.
        Json c = {{"adv_db", {{"unlock_skin", videoRow("unlock_skin")}}},
                  {"item_db", {{"1", {{"id", "1"}, {"initCount", 0}, {"name", "钻石"}}},
                               {"9001", {{"id", "9001"}, {"initCount", 2}, {"icon", "ui://main/fragment9001"}}}}}};
        auto skin = [&](int id, int sortOrder, Json extra) {
            Json row = {{"id", std::to_string(id)}, {"name", "皮肤" + std::to_string(id)}, {"sortOrder", sortOrder},
                        {"icon", "ui://main/icon" + std::to_string(id)}, {"openYear", 2020}, {"openMonth", 1},
                        {"openDay", 1}, {"getWay", 2}};
            // Keys in `extra` replace the defaults above, so a skin opened on 2020-01-01 unless
            // its own row gives another date.
            row.update(extra);
            c["skin_template_db"][std::to_string(id)] = row;
        };
        skin(701, 5, {{"addAttrName", "速度"}, {"addAttrValue", 1.5}});
        skin(702, 9, {{"bTornado", true}, {"getWay", 3}, {"getWayNeedAmount", 50}});
        skin(703, 1, {{"bCleaner", true}});
        // Opens tomorrow (the fixed clock's local date is 2026-03-02).
        skin(704, 7, {{"openYear", 2026}, {"openMonth", 3}, {"openDay", 3}});
        // Both kinds at once: mode 6 must leave it out although it is a tornado skin, and mode 7
        // must list it.
        skin(705, 3, {{"bTornado", true}, {"bCleaner", true}});
        skin(706, 5, {{"getWay", 1}, {"getWayNeedAmount", 10}, {"fragmentItemId", 9001}});
        start(c);
    }
    static std::vector<CustomItemShop*> items(const PanelShop& p) {
        std::vector<CustomItemShop*> out;
        for (int i = 0; p.list && i < p.list->numChildren(); ++i)
            if (auto* it = dynamic_cast<CustomItemShop*>(p.list->getChildAt(i))) out.push_back(it);
        return out;
    }
    static std::vector<int> ids(const PanelShop& p) {
        std::vector<int> out;
        for (auto* it : items(p)) out.push_back(it->skinId);
        return out;
    }
    // Null when the skin is not listed. The tests use the result directly, so they ask only for
    // skins that the current mode shows.
    static CustomItemShop* itemOf(const PanelShop& p, int id) {
        for (auto* it : items(p))
            if (it->skinId == id) return it;
        return nullptr;
    }
    std::shared_ptr<PanelShop> openList() {
        auto p = openLoaded<PanelShop>();
        runFrames(30);
        return p;
    }
};

TEST_F(OlderSkinListTest, ListsTheOpenSkinsOfTheModesKindByDecreasingSortOrder) {
    struct Case {
        int mode;
        std::vector<int> ids;
    };
    // The sort orders are 9 for 702, 5 for both 701 and 706, 3 for 705 and 1 for 703.
    const Case cases[] = {
        {0, {702, 701, 706}}, // no cleaner skins; 704 not open yet; equal orders keep table order
        {6, {702}},           // tornado skins that are not cleaner skins
        {7, {705, 703}},      // cleaner skins only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mgrGame::usingModeId = c.mode;
        // Asks the static function, which needs no open panel; the panel's own list is compared
        // further down.
        EXPECT_EQ(PanelShop::listedSkinIds(c.mode), c.ids);
    }
    mgrGame::usingModeId = 0;
    auto p = openList();
    EXPECT_EQ(ids(*p), (std::vector<int>{702, 701, 706}));
    // Moves the local date to 2026-03-03, the opening day of 704. Its order of 7 puts it between
    // 702 with 9 and 701 with 5.
    kestle::Clock::advance(std::chrono::hours(24));
    p->refreshData();
    EXPECT_EQ(ids(*p), (std::vector<int>{702, 704, 701, 706})) << "listed on its opening date";
}

TEST_F(OlderSkinListTest, ItemStatesInThePlainAndTheDiamondMode) {
    mgrGame::unlockSkinById(701);
    mgrGame::setUsingSkinId(701);
    auto p = openList();
    // The controller's pages as these tests meet them: 0 unlocked but not in use, 1 in use, 2
    // unlock by ad, 3 buy with diamonds, 4 collect fragments.
    auto state = [&](int id) { return itemOf(*p, id)->itemStateCtrl->selectedIndex(); };
    EXPECT_EQ(state(701), 1);
    EXPECT_EQ(state(702), 2); // every locked skin: the ad
    EXPECT_EQ(state(706), 2);
    EXPECT_FALSE(itemOf(*p, 702)->groupAttrTip->visible());
    EXPECT_EQ(itemOf(*p, 701)->labelName->text(), "皮肤701");

    // In the diamond mode each locked skin follows its own getWay: 702 has 3 and shows its price
    // of 50, 706 has 1 and shows 2 of 10 fragments. The attribute tip appears in this mode too.
    db::cop_db::b_use_diamond = 1;
    p->refreshData();
    EXPECT_EQ(state(701), 1);
    EXPECT_TRUE(itemOf(*p, 701)->groupAttrTip->visible());
    EXPECT_EQ(itemOf(*p, 701)->labelAttrValue->text(), "+1.5%");
    EXPECT_EQ(itemOf(*p, 701)->labelAttrTypeTip->text(), "的速度");
    EXPECT_EQ(state(702), 3);
    EXPECT_EQ(itemOf(*p, 702)->buttonDiamond->title(), "50");
    EXPECT_EQ(state(706), 4);
    EXPECT_EQ(itemOf(*p, 706)->buttonFragment->title(), "2/10");
}

TEST_F(OlderSkinListTest, DiamondsBuyASkinOnlyWhenEnoughAreHeld) {
    db::cop_db::b_use_diamond = 1;
    Messages tips({BASE_MSG::UI_SHOW_TIP});
    // One diamond short of the price of 50. The refusal must take nothing and unlock nothing.
    mItem::Inst->addItem("1", 49, -1);
    auto p = openList();
    ASSERT_TRUE(wexa::input::click(*itemOf(*p, 702)->buttonDiamond));
    EXPECT_EQ(tips.texts(), std::vector<std::string>{"钻石不足哦~"});
    EXPECT_EQ(amount("1"), 49);
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(702));

    // Now exactly 50 are held, which must be enough and leaves 0.
    mItem::Inst->addItem("1", 1, -1);
    ASSERT_TRUE(wexa::input::click(*itemOf(*p, 702)->buttonDiamond));
    EXPECT_EQ(amount("1"), 0);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(702));
    // Buying also puts the skin on, with no further click.
    EXPECT_EQ(mgrGame::getUsingSkinId(), 702);
    runFrames(2); // the change of skin redraws the list
    EXPECT_EQ(itemOf(*p, 702)->itemStateCtrl->selectedIndex(), 1);
}

TEST_F(OlderSkinListTest, TakingTheSkinOffLeavesNoSkinInUse) {
    mgrGame::unlockSkinById(701);
    mgrGame::setUsingSkinId(701);
    auto p = openList();
    ASSERT_TRUE(wexa::input::click(*itemOf(*p, 701)->buttonRemove));
    // Id 0 stands for no skin in use.
    EXPECT_EQ(mgrGame::getUsingSkinId(), 0);
    runFrames(2);
    // Page 0 and not the ad page: the skin is off but stays unlocked.
    EXPECT_EQ(itemOf(*p, 701)->itemStateCtrl->selectedIndex(), 0);
    EXPECT_FALSE(p->isClosed());
}

TEST_F(OlderSkinListTest, AnySuccessfulSkinUnlockClosesTheList) {
    auto p = openList();
    AdvUserData other;
    other.advName = "add_time";
    // The success of an ad that unlocks no skin must leave the list open.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, other);
    runFrames(30);
    EXPECT_FALSE(p->isClosed());
    ASSERT_TRUE(wexa::input::click(*itemOf(*p, 702)->buttonAdGet)); // the ad for 702
    // 1.5 s for the ad to report its success and for the list to close.
    runFrames(90);
    EXPECT_TRUE(p->isClosed());
}

} // namespace
} // namespace panel_test
