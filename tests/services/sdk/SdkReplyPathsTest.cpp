// Every reply path the game registers at start (mgrSdk's 21, mgrAdv's 4) reaches a
// parser of the right record, and that parser is strict: data of the wrong shape is
// refused before any handler runs, so nothing of such a reply takes effect.
#include "tests/services/channel/ChannelFixture.h"

using namespace channel_test;
using kestle::LogLevel;

namespace {

class SdkReplyPathsTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        main->addComponent<mgrAdv>();
    }
};

struct PathCase {
    const char* path;
    const char* record; // what the data is mapped onto ("Json": taken as a document)
};

// In registration order.
const PathCase kPaths[] = {
    // The channel information is taken as a document first, so that a copInfo that is
    // not a text can be answered with defaults instead of leaving start-up waiting.
    {"/c/channelInfoResult", "Json"},
    {"/c/getBaseChannelInfoResult", "R_getBaseChannelInfoResult"},
    {"/c/copInfoResult", "R_copInfoResult"},
    {"/c/recorderGameVideoResult", "R_recorderGameVideoResult"},
    {"/c/shareGameVideoResult", "R_shareGameVideoResult"},
    {"/c/installShortcutResult", "R_installShortcutResult"},
    {"/c/getShortcutStateResult", "R_getShortcutStateResult"},
    {"/c/shareResult", "R_shareResult"},
    {"/c/openJumpResult", "R_openJumpGame"},
    {"/c/jumpOtherGameResult", "R_jumpOtherGameNormal"},
    {"/c/jumpOtherGameRewardResult", "R_jumpOtherGameReward"},
    {"/c/useCdkey", "Json"},
    {"/c/payResult", "R_openPay"},
    {"/c/prePayResult", "R_PrePayResult"},
    {"/c/followOfficialAccountResult", "R_FollowOfficialAccount"},
    {"/c/getFollowOfficialAccountState", "R_GetFollowOfficialAccountState"},
    {"/c/setHeadlineIMRankDataResult", "R_SetHeadlineIMRankDataResult"},
    {"/c/getHeadlineIMRankDataResult", "R_GetHeadlineIMRankDataResult"},
    {"/c/addGameToMyFavorite", "R_AddGameToMyFavoriteResult"},
    {"/c/launchRewardResult", "R_LaunchRewardResult"},
    {"/c/queryShareResult", "R_QueryShareResult"},
    {"/c/openAdvResult", "R_openAdvResult"},
    {"/c/openNativeAdvResult", "R_openNativeAdvResult"},
    {"/c/clickNativeAdvResult", "R_clickNativeAdvResult"},
    {"/c/clickAdvResult", "R_clickAdvResult"},
};

TEST_F(SdkReplyPathsTest, EveryStartPathHasTheParserOfItsRecord) {
    for (const auto& c : kPaths) {
        SCOPED_TRACE(c.path);
        auto parser = SdkBridge::findParser(c.path);
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(parser->recordName(), c.record);
    }
}

TEST_F(SdkReplyPathsTest, EveryStartPathRoutesToItsParserAndRefusesMisshapenData) {
    Messages bus({"SDK_SHARE_SUC", "SDK_SHARE_FAIL", "SDK_USE_CDK_SUC", "SDK_JUMP_GAME_REWARD", "ADV_SHOW_SUC",
                  "ADV_SHOW_FAIL", "ADV_CLICK_SUC", "SDK_LAUNCH_REWARD_RESULT", "SDK_QUERY_SHARE_RESULT"});
    const int before = amount("1");
    for (const auto& c : kPaths) {
        SCOPED_TRACE(c.path);
        log().clear();
        // An array where every record needs an object.
        channel->reply(c.path, Json::array({1, 2}));
        EXPECT_FALSE(log().contains("can't find callback"));
        if (std::string(c.record) != "Json") {
            EXPECT_TRUE(log().contains("解析[[1,2]]失败", LogLevel::Error));
            EXPECT_TRUE(log().contains(std::string("执行cmd:[") + c.path + "]异常", LogLevel::Error));
        }
    }
    runFrames(2); // let posted messages arrive too
    EXPECT_TRUE(bus.names.empty());
    EXPECT_EQ(amount("1"), before);
    EXPECT_FALSE(mgrSdk::isChnResult);
    EXPECT_FALSE(mgrSdk::bLaunchRewardEnter);
}

} // namespace
