// The channel's reward panels through the demo channel: the invitation goals (order by
// id, the progress "完成度（c/n）", the three pages, receiving a reward, a failed share
// query that keeps the count) and the side-bar reward (the button's two states, the skin
// paid once, the title artwork by the channel's game name).
#include "tests/ui/panels/GamePanelsFixture.h"
#include "tests/ui/hud/DemoChannelTap.h"

#include "ui/panels/PanelInviteReward.h"
#include "ui/panels/PanelLaunchReward.h"
#include "ui/widgets/CustomInviteRewardItem.h"

#include "framework/event/BASE_MSG.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "progress/sign/mgrInviteReward.h"
#include "qksdk/UI/QKUiDriver.h"
#include "services/channel/mgrSdk.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panel_test {
namespace {

class ChannelRewardPanelsTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        demo = std::make_unique<hud_test::DemoChannelTap>();
        wexa::Factory::bind<CustomInviteRewardItem>(CustomInviteRewardItem::URL);
        mgrInviteReward::reset();
        mgrSdk::resetStatics();
        // Goals 10, 2 and 1 (listed 1, 2, 10): invite 1, 3 and 10 players.
        Json c = {{"item_db", {{"2", {{"id", "2"}, {"icon", "ui://base/icon_coin"}}}, {"5", {{"id", "5"}}}}},
                  {"invite_reward_db",
                   {{"10", {{"id", "10"}, {"inviteCount", 10}, {"rewardItemId", "5"}, {"rewardCount", 3}}},
                    {"2", {{"id", "2"}, {"inviteCount", 3}, {"rewardItemId", "2"}, {"rewardCount", 200}}},
                    {"1", {{"id", "1"}, {"inviteCount", 1}, {"rewardItemId", "2"}, {"rewardCount", 50}}}}},
                  {"skin_template_db", {{"603", {{"id", "603"}, {"icon", "ui://skin/icon_603"}}}}}};
        start(c);
        auto* services = kestle::GameObject::create("ChannelServices");
        services->addComponent<mgrInviteReward>(); // stores the count before the panel refills
        services->addComponent<mgrSdk>();
        runFrames(1);
        log().clear();
    }
    void TearDown() override {
        GamePanelsTest::TearDown();
        demo.reset();
        mgrInviteReward::reset();
        mgrSdk::resetStatics();
    }
    template <class P>
    std::shared_ptr<P> openShown() {
        auto p = openLoaded<P>();
        runFrames(30); // past the opening animation and the channel's first answers
        return p;
    }
    static std::vector<CustomInviteRewardItem*> items(const PanelInviteReward& p) {
        std::vector<CustomInviteRewardItem*> out;
        for (int i = 0; p.listItems && i < p.listItems->numChildren(); ++i)
            if (auto* it = dynamic_cast<CustomInviteRewardItem*>(p.listItems->getChildAt(i))) out.push_back(it);
        return out;
    }
    static CustomInviteRewardItem* goal(const PanelInviteReward& p, int id) {
        for (auto* it : items(p))
            if (it->inviteId == id) return it;
        ADD_FAILURE() << "no goal " << id;
        return nullptr;
    }
    static int page(const CustomInviteRewardItem* it) { return it && it->stateCtrl ? it->stateCtrl->selectedIndex() : -1; }

    std::unique_ptr<hud_test::DemoChannelTap> demo;
};

TEST_F(ChannelRewardPanelsTest, GoalsAreListedByIdWithTheDemoChannelsCountAndTheirPages) {
    mgrInviteReward::currSaveInfo.invitedSucCount = 3; // saved from an earlier run
    auto p = openShown<PanelInviteReward>();
    EXPECT_EQ(demo->count("/c/queryShare"), 1u);
    std::vector<int> ids;
    for (auto* it : items(*p)) ids.push_back(it->inviteId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 10}));
    // The demo channel reports 1 invited player; the list shows it.
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 1);
    auto* g1 = goal(*p, 1);
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->labelName->text(), "邀请1名新玩家");
    EXPECT_EQ(g1->labelProgress->text(), "完成度（1/1）");
    EXPECT_EQ(g1->labelRewardCount->text(), "50");
    EXPECT_EQ(g1->loaderIcon->url(), "ui://base/icon_coin");
    EXPECT_EQ(page(g1), 1);
    EXPECT_EQ(goal(*p, 2)->labelProgress->text(), "完成度（1/3）");
    EXPECT_EQ(page(goal(*p, 2)), 0);
    EXPECT_EQ(page(goal(*p, 10)), 0);

    // Receiving pays the row's item once and the list refills on the page "received".
    Messages tips({BASE_MSG::UI_SHOW_TIP});
    ASSERT_TRUE(wexa::input::click(*g1->buttonReceive));
    runFrames(2);
    EXPECT_EQ(amount("2"), 50);
    EXPECT_TRUE(mgrInviteReward::isReceivedReward(1));
    g1 = goal(*p, 1);
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(page(g1), 2);
    ASSERT_TRUE(wexa::input::click(*g1->buttonInviteOk));
    EXPECT_EQ(tips.texts(), (std::vector<std::string>{"已领取~"}));
    EXPECT_EQ(amount("2"), 50);

    // The invite button opens the channel's share.
    ASSERT_TRUE(wexa::input::click(*goal(*p, 2)->buttonInvite));
    EXPECT_EQ(demo->last("/c/openShare")["userData"], "none");
}

TEST_F(ChannelRewardPanelsTest, AGoalReachedByTheSavedCountSurvivesAFailedShareQuery) {
    mgrInviteReward::currSaveInfo.invitedSucCount = 3;
    demo->core->res = nullptr; // the channel does not answer: the panel lists the saved count
    auto p = openShown<PanelInviteReward>();
    EXPECT_EQ(goal(*p, 2)->labelProgress->text(), "完成度（3/3）");
    EXPECT_EQ(page(goal(*p, 2)), 1);
    // A failed answer reaches the panel and refills it, but the count stays.
    QKEventDispatcher::DispatchEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT,
                                     SdkStruct::R_QueryShareResult{.code = 0, .result = 0, .msg = "fail"});
    runFrames(2);
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 3);
    EXPECT_EQ(goal(*p, 2)->labelProgress->text(), "完成度（3/3）");
    EXPECT_EQ(page(goal(*p, 2)), 1);
    ASSERT_TRUE(wexa::input::click(*p->buttonBack));
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
}

TEST_F(ChannelRewardPanelsTest, AnEmptyGoalTableListsNothing) {
    loadItems(R"({"item_db": {}})");
    auto p = openShown<PanelInviteReward>();
    ASSERT_NE(p->listItems, nullptr);
    EXPECT_EQ(p->listItems->numItems(), 0);
    EXPECT_TRUE(items(*p).empty());
}

TEST_F(ChannelRewardPanelsTest, TheSideBarEntryReportedByTheDemoChannelPaysSkin603Once) {
    Messages got({BASE_MSG::MSG_GOT_LAUNCH_REWARD});
    auto p = openShown<PanelLaunchReward>();
    EXPECT_EQ(p->nodeReward->url(), "ui://skin/icon_603");
    EXPECT_EQ(p->button->title(), "进入侧边栏");
    // To the side bar: the panel stays open; the demo channel asks whether to come back.
    ASSERT_TRUE(wexa::input::click(*p->button));
    EXPECT_EQ(demo->count("/c/navigateLaunchRewardScene"), 1u);
    runFrames(2);
    EXPECT_FALSE(p->isClosed());
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(603));
    ASSERT_TRUE(QKSDK::UI::QKUiDriver::PressButton("确认"));
    runFrames(2);
    EXPECT_TRUE(mgrSdk::bLaunchRewardEnter);
    EXPECT_EQ(p->button->title(), "领取奖励");
    ASSERT_TRUE(wexa::input::click(*p->button));
    runFrames(2);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(603));
    EXPECT_TRUE(mgrGame::isGotLaunchReward());
    EXPECT_EQ(got.count(BASE_MSG::MSG_GOT_LAUNCH_REWARD), 1u);
    // Once paid the panel closes, and the next one leads to the side bar again.
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
    auto again = openShown<PanelLaunchReward>();
    EXPECT_EQ(again->button->title(), "进入侧边栏");
    ASSERT_TRUE(wexa::input::click(*again->button));
    runFrames(2);
    EXPECT_EQ(demo->count("/c/navigateLaunchRewardScene"), 2u);
    EXPECT_EQ(got.count(BASE_MSG::MSG_GOT_LAUNCH_REWARD), 1u);
}

TEST_F(ChannelRewardPanelsTest, TheTitleArtworkFollowsTheChannelsGameName) {
    struct Case {
        std::optional<std::string> gameName; // none: no channel information
        std::vector<int> shown;              // artworks shown, 1 .. 11
    };
    for (const Case& c : {Case{std::nullopt, {}}, Case{"Borvane", {1}}, Case{"Kelspire", {6}},
                          Case{"Lusmeer", {11}}, Case{"borvane", {}}}) {
        SCOPED_TRACE(c.gameName.value_or("(none)"));
        mgrSdk::baseChannelInfo.reset();
        if (c.gameName) {
            SdkStruct::R_getBaseChannelInfoResult info;
            info.gameName = *c.gameName;
            mgrSdk::baseChannelInfo = info;
        }
        auto p = openLoaded<PanelLaunchReward>();
        std::vector<int> shown;
        for (int i = 0; i < PanelLaunchReward::TITLE_COUNT; ++i) {
            ASSERT_NE(p->imageGameName[static_cast<size_t>(i)], nullptr);
            if (p->imageGameName[static_cast<size_t>(i)]->visible()) shown.push_back(i + 1);
        }
        EXPECT_EQ(shown, c.shown);
        p->close(true);
        runFrames(1);
    }
}

} // namespace
} // namespace panel_test
