// The replies that grant value: redeem codes, promoted-game rewards and payments. Each
// is honoured once, and only as the answer to a request the game made; every granted
// entry is checked against item_db and a sane amount.
#include "tests/services/channel/ChannelFixture.h"

#include "services/channel/ItemInfo.h"

using namespace channel_test;

// The log must show that a request was made without showing the code or the user id that went with
// it.
TEST_F(ChannelTest, RedeemCodeIsSentWithTheUserIdAndNeverLoggedInTheClear) {
    mgrSdk::uuid = "user-9876543";
    mgrSdk::sendCDK("SECRETCODE42");
    // The dump is compared as text, so the order of the members counts as well as their values.
    EXPECT_EQ(channel->last("/c/useCdkey").dump(), R"({"userId":"user-9876543","cdkStr":"SECRETCODE42","channelId":"0"})");
    EXPECT_TRUE(log().contains("请求验证码:"));
    EXPECT_EQ(log().count("SECRETCODE42"), 0u);
    EXPECT_EQ(log().count("user-9876543"), 0u);

    // An empty code stops at the toast: the count of sent commands stays at the 1 from the call
    // above.
    mgrSdk::sendCDK("");
    EXPECT_EQ(channel->count("/c/useCdkey"), 1u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"请输入兑换码!"});
}

// Nine entries arrive and two are granted. Index 0 is plain; index 8 has a numeric goodsid that is
// read as "820". Between them: an unknown id, a count given as text, a negative, a zero and a far
// too large count, an array as id, and an entry that is no object. One bad entry must not stop
// those after it.
TEST_F(ChannelTest, RedeemGrantsEveryGoodEntryAndSkipsBadOnes) {
    Messages msgs({"SDK_USE_CDK_SUC"});
    // Starting amounts are read first, so the checks below hold whatever the bag began with.
    const int one = amount("1"), two = amount("2"), i820 = amount("820");
    mgrSdk::sendCDK("CODE");
    channel->reply("/c/useCdkey", Json::parse(R"({"code": 1, "data": [
        {"goodsid": "1", "count": 100},
        {"goodsid": "999", "count": 5},
        {"goodsid": "2", "count": "3"},
        {"goodsid": "2", "count": -3},
        {"goodsid": "2", "count": 0},
        {"goodsid": "2", "count": 5000000},
        {"goodsid": [2], "count": 1},
        "2",
        {"goodsid": 820, "count": 1}
    ]})"));
    EXPECT_EQ(amount("1"), one + 100);
    EXPECT_EQ(amount("2"), two);
    EXPECT_EQ(amount("820"), i820 + 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"兑换码兑换成功！"});
    ASSERT_EQ(msgs.count("SDK_USE_CDK_SUC"), 1u);
    auto got = msgs.payload<std::vector<ItemInfo>>("SDK_USE_CDK_SUC");
    // The message carries the granted entries alone, in reply order, so data[8] becomes got[1].
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].itemId, "1");
    EXPECT_EQ(got[0].count, 100);
    EXPECT_EQ(got[1].itemId, "820");
    EXPECT_EQ(got[1].count, 1);
    for (const char* skipped : {"data[1]", "data[2]", "data[3]", "data[4]", "data[5]", "data[6]", "data[7]"})
        EXPECT_TRUE(log().contains(std::string("onUseCDKResult: ") + skipped, kestle::LogLevel::Warning)) << skipped;
}

TEST_F(ChannelTest, RedeemRefusalsShowTheirToast) {
    struct Case {
        const char* reply;
        const char* toast;
    };
    // Code -1, as text or number, shows the channel's own text from data. Any other refusal, such
    // as 0 or a reply with no code, shows the general failure text, and the message "no" is not
    // passed on to the player.
    const std::vector<Case> cases = {
        {R"({"code": "-1", "data": "兑换码已使用"})", "兑换码已使用"},
        {R"({"code": -1, "data": "过期"})", "过期"},
        {R"({"code": 0, "message": "no"})", "兑换码兑换失败"},
        {R"({"message": "no code"})", "兑换码兑换失败"},
    };
    for (const auto& c : cases) {
        // The recorder lives through the whole test, so it is emptied before each case; otherwise
        // toasts() would also return the earlier ones.
        tips->names.clear();
        tips->payloads.clear();
        mgrSdk::sendCDK("CODE");
        channel->reply("/c/useCdkey", Json::parse(c.reply));
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}) << c.reply;
    }
}

// The same grant arrives three times: before a request, as its answer, and again. Only the middle
// one may add 50, because answering uses up the waiting request.
TEST_F(ChannelTest, RedeemReplyWithoutARequestOrTwiceIsIgnored) {
    Messages msgs({"SDK_USE_CDK_SUC"});
    const int before = amount("1");
    const Json grant = Json::parse(R"({"code": 1, "data": [{"goodsid": "1", "count": 50}]})");
    channel->reply("/c/useCdkey", grant); // nobody asked
    EXPECT_EQ(amount("1"), before);
    EXPECT_TRUE(log().contains("no redeem request is waiting", kestle::LogLevel::Warning));

    mgrSdk::sendCDK("CODE");
    channel->reply("/c/useCdkey", grant);
    channel->reply("/c/useCdkey", grant); // the same answer again
    EXPECT_EQ(amount("1"), before + 50);
    EXPECT_EQ(msgs.count("SDK_USE_CDK_SUC"), 1u);
    // Exactly zero also shows that the two stray replies did not push the counter below it, which
    // would swallow a later honest answer.
    EXPECT_EQ(mgrSdk::pendingCdkRequests(), 0);
}

// A reward is a list of [item id, amount] pairs, and the reply is matched to its jump by userData.
// From {2, 50} and {1, 5} only the first counts: item 2 rises by 50 and item 1 stays as it was.
TEST_F(ChannelTest, JumpRewardGrantsOnlyTheFirstPairOnceForItsJump) {
    Messages msgs({"SDK_JUMP_GAME_REWARD"});
    const int two = amount("2"), one = amount("1");
    mgrSdk::jumpOtherGame("g7", "single", "ud7");
    EXPECT_TRUE(log().contains("jumpOtherGame:g7"));
    const Json reward = {{"code", 1}, {"userData", "ud7"}, {"rewards", {{2, 50}, {1, 5}}}};
    channel->reply("/c/jumpOtherGameRewardResult", reward);
    EXPECT_EQ(amount("2"), two + 50);
    EXPECT_EQ(amount("1"), one);
    ASSERT_EQ(msgs.count("SDK_JUMP_GAME_REWARD"), 1u);
    // The payload here is a Json value, not a std::string; a listener that casts to another type
    // would throw.
    EXPECT_EQ(msgs.payload<Json>("SDK_JUMP_GAME_REWARD"), "ud7");

    channel->reply("/c/jumpOtherGameRewardResult", reward); // repeated
    // Same reward under a userData that no jump used, so only the matching can refuse it.
    Json other = reward;
    other["userData"] = "not-asked";
    channel->reply("/c/jumpOtherGameRewardResult", other); // unsolicited
    EXPECT_EQ(amount("2"), two + 50);
    EXPECT_EQ(msgs.count("SDK_JUMP_GAME_REWARD"), 1u);
    // One warning for the repeated reply and one for the unsolicited one.
    EXPECT_EQ(log().count("no jump is waiting for this reward"), 2u);
}

// Jump a gets an unknown item, b a bad first pair, and c a refusal. In b the good second pair {2,
// 5} is not tried in place of {2, -5}, so item 2 does not change. Both a and b are still
// announced, while c is only logged.
TEST_F(ChannelTest, JumpRewardWithABadPairStillAnnouncesAndNoRewardGrantsNothing) {
    Messages msgs({"SDK_JUMP_GAME_REWARD"});
    const int two = amount("2");
    mgrSdk::jumpOtherGame("g1", "single", "a");
    mgrSdk::jumpOtherGame("g2", "single", "b");
    mgrSdk::jumpOtherGame("g3", "single", "c");
    channel->reply("/c/jumpOtherGameRewardResult", {{"code", 1}, {"userData", "a"}, {"rewards", {{999, 5}}}});
    channel->reply("/c/jumpOtherGameRewardResult", {{"code", 1}, {"userData", "b"}, {"rewards", {{2, -5}, {2, 5}}}});
    channel->reply("/c/jumpOtherGameRewardResult", {{"code", 0}, {"userData", "c"}, {"msg", "已领取"}, {"rewards", {{2, 5}}}});
    EXPECT_EQ(amount("2"), two);
    EXPECT_EQ(msgs.count("SDK_JUMP_GAME_REWARD"), 2u);
    EXPECT_TRUE(log().contains("item [999] is not in item_db", kestle::LogLevel::Warning));
    EXPECT_TRUE(log().contains("amount -5 of item [2]", kestle::LogLevel::Warning));
    EXPECT_TRUE(log().contains("onJumpOtherGameRewardResult no reward:已领取", kestle::LogLevel::Warning));
    // Each reply ends its own wait, even when nothing was granted, so none of the three can be
    // answered a second time.
    EXPECT_EQ(mgrSdk::pendingJumpRewards(), 0u);
}

// Until startAllLaterMsg runs, a paid product waits in laterMsgList instead of going to the bus.
// Three replies come in, but only the first matches an open request, so one message is held.
TEST_F(ChannelTest, PaymentBeforeTheSplashIsHeldThenDeliveredOnce) {
    Messages msgs({"SDK_PAY_GOODS_SUC"});
    mgrSdk::openPay("p1", "ud1");
    EXPECT_EQ(channel->last("/c/openPay").dump(), R"({"payId":"p1","userData":"ud1"})");
    channel->reply("/c/prePayResult", {{"code", 1}, {"payId", "p1"}, {"userData", "ud1"}});
    channel->reply("/c/prePayResult", {{"code", 1}, {"payId", "p1"}, {"userData", "ud1"}}); // repeated
    channel->reply("/c/prePayResult", {{"code", 1}, {"payId", "p9"}, {"userData", "x"}});  // never asked
    // The bus is pumped to show that the message is really held, not merely queued for the next
    // pump.
    QKEventDispatcher::Update();
    EXPECT_EQ(msgs.count("SDK_PAY_GOODS_SUC"), 0u);
    ASSERT_TRUE(mgrSdk::laterMsgList);
    EXPECT_EQ(mgrSdk::laterMsgList->size(), 1u);

    mgrSdk::startAllLaterMsg();
    // The list itself is gone after the release, and later payments go straight to the bus.
    EXPECT_FALSE(mgrSdk::laterMsgList);
    ASSERT_EQ(msgs.count("SDK_PAY_GOODS_SUC"), 1u);
    EXPECT_EQ(msgs.payload<std::string>("SDK_PAY_GOODS_SUC"), "ud1");

    // Afterwards nothing is held.
    mgrSdk::openPay("p2", "ud2");
    channel->reply("/c/prePayResult", {{"code", 1}, {"payId", "p2"}, {"userData", "ud2"}});
    EXPECT_EQ(msgs.count("SDK_PAY_GOODS_SUC"), 2u);
    // The repeated p1 and the unknown p9 are the two refusals.
    EXPECT_EQ(log().count("no payment of this product is waiting"), 2u);
}

// Requests go out as a, b, c and are answered as b, a, c. Delivery follows the answers, so ud-b
// comes first.
TEST_F(ChannelTest, LaterMessagesAreSentInTheOrderHeld) {
    Messages msgs({"SDK_PAY_GOODS_SUC"});
    for (const char* id : {"a", "b", "c"}) mgrSdk::openPay(id, std::string("ud-") + id);
    for (const char* id : {"b", "a", "c"})
        channel->reply("/c/prePayResult", {{"code", 1}, {"payId", id}, {"userData", std::string("ud-") + id}});
    mgrSdk::startAllLaterMsg();
    ASSERT_EQ(msgs.payloads.size(), 3u);
    EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[0]), "ud-b");
    EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[1]), "ud-a");
    EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[2]), "ud-c");
    mgrSdk::startAllLaterMsg(); // a second call has nothing left to send
    EXPECT_EQ(msgs.payloads.size(), 3u);
}

TEST_F(ChannelTest, PayReplyHidesTheWaitAndGrantsOnlyItsOwnRequest) {
    Messages msgs({"SDK_PAY_GOODS_SUC"});
    // Releasing the held messages first lets each grant below show up at once.
    mgrSdk::startAllLaterMsg();
    mgrSdk::openPay("p1", "ud");
    channel->reply("/c/payResult", {{"code", 0}, {"payId", "p1"}, {"msg", "余额不足"}});
    EXPECT_EQ(toasts(), std::vector<std::string>{"余额不足"});
    EXPECT_TRUE(log().contains("购买失败！！"));

    // The failed reply ended the first request, so the same product has to be asked for again
    // before it can be granted.
    mgrSdk::openPay("p1", "ud");
    channel->reply("/c/payResult", {{"code", 1}, {"payId", "p1"}, {"userData", "ud"}});
    channel->reply("/c/payResult", {{"code", 1}, {"payId", "p1"}, {"userData", "ud"}});
    // Both reply commands settle the same waiting payment. After payResult has granted it, a late
    // prePayResult must not grant it again.
    channel->reply("/c/prePayResult", {{"code", 1}, {"payId", "p1"}, {"userData", "ud"}});
    EXPECT_EQ(msgs.count("SDK_PAY_GOODS_SUC"), 1u);
    EXPECT_EQ(mgrSdk::pendingPayments(), 0u);
}
