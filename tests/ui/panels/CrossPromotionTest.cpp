// Cross-promotion through the demo channel: the reward list (first non-empty reply only,
// the reward group and amount of each game, a short reward list, the jump and its
// reward) and the single icon of the jump points (shown, hidden and shown again; asking
// again after every wobble).
#include "tests/ui/panels/GamePanelsFixture.h"
#include "tests/ui/hud/DemoChannelTap.h"

#include "ui/panels/PanelTryToPlay.h"
#include "ui/panels/ViewIconHutuiWechat.h"
#include "ui/panels/ViewJumpGameSingle.h"
#include "ui/widgets/CustomTryPlayWechat.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "services/channel/mgrSdk.h"

#include <memory>
#include <string>
#include <vector>

namespace panel_test {
namespace {

SdkStruct::JumpInfoData game(const std::string& index, bool received, SdkStruct::IntLists rewards) {
    SdkStruct::JumpInfoData j;
    j.index = index;
    j.url = "http://games.example/" + index + ".png";
    j.bReceived = received;
    j.rewards = std::move(rewards);
    return j;
}

SdkStruct::R_openJumpGame reply(const std::string& type, std::vector<SdkStruct::JumpInfoData> games) {
    SdkStruct::R_openJumpGame r;
    r.code = 1;
    r.type = type;
    r.jumpInfo = std::move(games);
    return r;
}

class CrossPromotionTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        demo = std::make_unique<hud_test::DemoChannelTap>();
        wexa::Factory::bind<CustomTryPlayWechat>(CustomTryPlayWechat::URL);
        mgrSdk::resetStatics();
        start(Json::object());
        kestle::GameObject::create("ChannelServices")->addComponent<mgrSdk>();
        runFrames(1);
    }
    void TearDown() override {
        GamePanelsTest::TearDown();
        demo.reset();
        mgrSdk::resetStatics();
    }
    static std::vector<CustomTryPlayWechat*> entries(const PanelTryToPlay& p) {
        std::vector<CustomTryPlayWechat*> out;
        for (int i = 0; p.list && i < p.list->numChildren(); ++i)
            if (auto* e = dynamic_cast<CustomTryPlayWechat*>(p.list->getChildAt(i))) out.push_back(e);
        return out;
    }
    static void send(const SdkStruct::R_openJumpGame& r) {
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, r);
    }

    std::unique_ptr<hud_test::DemoChannelTap> demo;
};

TEST_F(CrossPromotionTest, RewardListIsFilledFromTheFirstNonEmptyRewardReplyOnly) {
    // A channel that does not answer, so the test's replies are the only ones.
    demo->core->res = nullptr;
    auto p = openLoaded<PanelTryToPlay>();
    ASSERT_TRUE(p);
    runFrames(30); // past the opening animation
    ASSERT_EQ(demo->count("/c/openJump"), 1u);
    EXPECT_EQ(demo->last("/c/openJump")["type"], "reward");
    EXPECT_EQ(demo->last("/c/openJump")["count"], -1);

    send(reply("reward", {}));                                // empty: the list stays empty
    send(reply("single", {game("9", false, {{1, 7}})}));      // another jump type
    EXPECT_TRUE(entries(*p).empty());
    send(reply("reward", {game("a", false, {{1, 50}, {2, 10}}), game("b", true, {{3, 5}}), game("c", false, {}),
                          game("d", false, {{4}})}));
    auto e = entries(*p);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0]->loaderIcon->url(), "http://games.example/a.png");
    EXPECT_EQ(e[0]->labelItemAmount->text(), "50");
    EXPECT_TRUE(e[0]->groupReward->visible());
    EXPECT_FALSE(e[1]->groupReward->visible()); // claimed
    EXPECT_EQ(e[1]->loaderIcon->url(), "http://games.example/b.png");
    // No whole first pair: no reward shown.
    EXPECT_FALSE(e[2]->groupReward->visible());
    EXPECT_FALSE(e[3]->groupReward->visible());
    ASSERT_EQ(p->datas.size(), 4u);
    EXPECT_EQ(p->datas[0].rewards, (SdkStruct::IntLists{{1, 50}}));

    send(reply("reward", {game("z", false, {{1, 1}})}));
    ASSERT_EQ(entries(*p).size(), 4u);
    EXPECT_EQ(p->datas[0].index, "a");

    // A jump reward asks again; the filled list stays.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_REWARD, std::any());
    EXPECT_EQ(demo->count("/c/openJump"), 2u);

    // Tapping a game jumps there and closes the list.
    ASSERT_TRUE(wexa::input::click(*entries(*p)[1]));
    const auto jump = demo->last("/c/jumpOtherGame");
    EXPECT_EQ(jump["gameIndex"], "b");
    EXPECT_EQ(jump["type"], "reward");
    runFrames(40);
    EXPECT_TRUE(p->isClosed());
}

TEST_F(CrossPromotionTest, RewardListThroughTheDemoChannel) {
    auto p = openLoaded<PanelTryToPlay>();
    ASSERT_TRUE(p);
    runFrames(30); // past the opening animation
    auto e = entries(*p);
    ASSERT_EQ(e.size(), 2u); // the demo channel lists two games
    ASSERT_TRUE(wexa::input::click(*e[0]));
    runFrames(3);
    EXPECT_EQ(demo->last("/c/jumpOtherGame")["gameIndex"], "1");
    EXPECT_TRUE(std::find(demo->core->replyPaths.begin(), demo->core->replyPaths.end(),
                          "/c/jumpOtherGameRewardResult") != demo->core->replyPaths.end());
}

TEST_F(CrossPromotionTest, SingleIconShowsTheLastNonEmptyListAndAsksAgainAfterEachWobble) {
    demo->core->res = nullptr;
    auto v = std::make_shared<ViewJumpGameSingle>();
    Director::getDialogLayer()->addChild(v);
    v->create();
    for (int i = 0; i < 60 && !v->isLoaded(); ++i) step();
    ASSERT_TRUE(v->isLoaded());
    EXPECT_FALSE(v->visible());
    EXPECT_EQ(demo->count("/c/openJump"), 1u);
    EXPECT_EQ(demo->last("/c/openJump")["type"], "single");

    send(reply("reward", {game("r", false, {{1, 5}})})); // not the icon's type
    EXPECT_FALSE(v->visible());
    send(reply("single", {game("s", false, {})}));
    EXPECT_TRUE(v->visible());
    EXPECT_EQ(v->loaderIcon->url(), "http://games.example/s.png");
    v->onTap();
    EXPECT_EQ(demo->last("/c/jumpOtherGame")["gameIndex"], "s");
    EXPECT_EQ(demo->last("/c/jumpOtherGame")["type"], "single");

    send(reply("single", {}));
    EXPECT_FALSE(v->visible());
    v->onTap(); // hidden: no jump
    EXPECT_EQ(demo->count("/c/jumpOtherGame"), 1u);
    send(reply("single", {game("t", false, {})}));
    EXPECT_TRUE(v->visible());

    // 1.5 s wait, 0.6 s of wobble, 2 s wait: then it asks again, every 4.1 s.
    runFrames(60 * 4);
    EXPECT_EQ(demo->count("/c/openJump"), 1u);
    runFrames(12);
    EXPECT_EQ(demo->count("/c/openJump"), 2u);
    runFrames(246);
    EXPECT_EQ(demo->count("/c/openJump"), 3u);
    v->dispose();
    runFrames(300);
    EXPECT_EQ(demo->count("/c/openJump"), 3u);

    // The package's other icon view builds from its empty item.
    auto other = std::make_shared<ViewIconHutuiWechat>();
    Director::getDialogLayer()->addChild(other);
    other->create();
    for (int i = 0; i < 60 && !other->isLoaded(); ++i) step();
    EXPECT_TRUE(other->isLoaded());
    other->dispose();
}

} // namespace
} // namespace panel_test
