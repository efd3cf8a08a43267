// Invitation rewards: each paid once (also when asked again, from a listener of the
// grant itself, or after a restart), the channel's reported count, and bad saves.
#include "progress/sign/mgrInviteReward.h"

#include "services/channel/mgrSdk.h"

#include "framework/event/BASE_MSG.h"
#include "platform/kestle/GameObject.h"

#include "tests/progress/ProgressFixture.h"

using progress_test::MessageLog;
using progress_test::ProgressFixture;

namespace {

// Exercises mgrInviteReward through a small config, the bag and the saved text. A claim pays its
// item, marks the reward and saves within the call, while its success message and the channel's
// share answers wait for the next QKEventDispatcher::Update. That is why tests look at state both
// before and after the pump. The manager's record is static, so each test resets it on both sides.
// Item 1 opens at 10 and reward 1 pays 20 of it; reward 3 pays 5 of item 2; no reward row has id
// 2.
const char* kInviteConfig = R"({
  "item_db": {"1": {"id": "1", "initCount": 10}, "2": {"id": "2", "initCount": 0}},
  "invite_reward_db": {
    "1": {"id": "1", "name": "邀请1人", "inviteCount": 1, "rewardItemId": "1", "rewardCount": 20},
    "3": {"id": "3", "name": "邀请5人", "inviteCount": 5, "rewardItemId": "2", "rewardCount": 5}
  }
})";

class InviteTest : public ProgressFixture {
protected:
    // The config must be loaded before startBagAndTimers, because the bag's opening amounts, such
    // as 10 of item 1, come from initCount in it.
    void SetUp() override {
        ProgressFixture::SetUp();
        mgrInviteReward::reset();
        progress_test::loadConfig(kInviteConfig);
        startBagAndTimers();
    }
    void TearDown() override {
        mgrInviteReward::reset();
        ProgressFixture::TearDown();
    }
    // The step lets the added behaviour start, after which share answers reach the manager. The
    // object is returned so that a test can destroy it and end that listening.
    kestle::GameObject* startManager() {
        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mgrInviteReward>();
        step();
        return main;
    }
    // Only queues the answer: nothing changes until the test calls Update. A code of 1 is a
    // successful query.
    static void shareAnswer(int result, int code = 1) {
        QKEventDispatcher::DispatchEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT,
                                         SdkStruct::R_QueryShareResult{.code = code, .result = result, .msg = "ok"});
    }
};

} // namespace

TEST_F(InviteTest, EachRewardIsPaidOnceAlsoWhenAskedAgainOrAfterARestart) {
    startManager();
    MessageLog msgs({BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC});
    EXPECT_FALSE(mgrInviteReward::isReceivedReward(1));
    EXPECT_TRUE(mgrInviteReward::receiveReward(1));
    EXPECT_EQ(bag->getItemAmount("1"), 30);
    EXPECT_TRUE(mgrInviteReward::isReceivedReward(1));
    // The mark is already in the saved text before any pump, so a restart right after the claim
    // can't pay it again.
    EXPECT_EQ(saved(mgrInviteReward::SAVE_KEY), R"({"tmpRecordId":0,"invitedSucCount":0,"rewardDict":{"1":true}})");
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC), 0u); // posted for the next pump
    QKEventDispatcher::Update();
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC), 1u);

    EXPECT_FALSE(mgrInviteReward::receiveReward(1));
    // Reloading stands in for a restart: the refusal that follows has to come from the saved
    // "1":true, not from memory.
    mgrInviteReward::loadRecord();
    EXPECT_FALSE(mgrInviteReward::receiveReward(1));
    QKEventDispatcher::Update();
    EXPECT_EQ(bag->getItemAmount("1"), 30);
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC), 1u);

    // Reward 3 has inviteCount 5 while the invited count is still 0, and it is paid all the same:
    // receiveReward does not compare the two.
    EXPECT_TRUE(mgrInviteReward::receiveReward(3));
    EXPECT_EQ(bag->getItemAmount("2"), 5);
}

TEST_F(InviteTest, AListenerOfTheGrantAskingAgainGetsNothing) {
    startManager();
    // This log watches no message; it only serves as the owner that RegisterEvent asks for.
    progress_test::MessageLog owner({});
    std::vector<bool> again;
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, &owner,
                                     [&](const std::any&) { again.push_back(mgrInviteReward::receiveReward(1)); });
    EXPECT_TRUE(mgrInviteReward::receiveReward(1));
    // No Update was called, so the listener ran inside receiveReward, while the item was being
    // added. The reward must therefore already count as taken at that point, or the inner call
    // would pay a second 20 and leave 40.
    EXPECT_EQ(again, (std::vector<bool>{false}));
    EXPECT_EQ(bag->getItemAmount("1"), 30);
}

TEST_F(InviteTest, AnIdWithoutARowChangesNothing) {
    startManager();
    EXPECT_FALSE(mgrInviteReward::receiveReward(2));
    EXPECT_FALSE(mgrInviteReward::isReceivedReward(2));
    EXPECT_EQ(saved(mgrInviteReward::SAVE_KEY), "");
    EXPECT_EQ(bag->getItemAmount("1"), 10);
}

TEST_F(InviteTest, TheCountFollowsTheChannelsLatestAnswer) {
    auto* main = startManager();
    shareAnswer(2);
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 0); // delivered at the next pump
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 2);
    // An answer replaces the count instead of adding to it: 2 followed by 1 and 1 gives 1, not 4.
    // It may also go down.
    shareAnswer(1);
    shareAnswer(1); // the same answer twice
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 1);
    EXPECT_EQ(saved(mgrInviteReward::SAVE_KEY), R"({"tmpRecordId":0,"invitedSucCount":1,"rewardDict":{}})");
    EXPECT_EQ(bag->getItemAmount("1"), 10); // answers pay nothing by themselves

    QKEventDispatcher::DispatchEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT); // no record
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 1);

    // Unlike a channel answer, this adds to the count: 1 + 3 = 4.
    mgrInviteReward::addInvitedSucCount(3);
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 4);

    // Gone with its behaviour.
    kestle::destroy(main);
    // The step lets the destruction finish, so the answer of 7 below finds no listener and the
    // count stays 4.
    step();
    shareAnswer(7);
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 4);
}

TEST_F(InviteTest, UnreadableSaveIsLoggedKeptAsideAndStartsFresh) {
    // One text that is not JSON, then three that parse but hold a wrong type: a string as count, a
    // number as reward mark, an array as reward map.
    for (const char* bad : {"nope", R"({"invitedSucCount":"3"})", R"({"rewardDict":{"1":1}})", R"({"rewardDict":[]})"}) {
        SCOPED_TRACE(bad);
        setSaved(mgrInviteReward::SAVE_KEY, bad);
        // Cleared in each round so that an error line left by the previous text can't satisfy the
        // check.
        log().clear();
        mgrInviteReward::loadRecord();
        EXPECT_TRUE(log().contains("mgrInviteReward.loadRecord error", kestle::LogLevel::Error));
        EXPECT_EQ(saved(std::string(mgrInviteReward::SAVE_KEY) + "_unreadable"), bad);
        EXPECT_EQ(mgrInviteReward::currSaveInfo, (mgrInviteReward::SaveInfo{0, 0, mgrInviteReward::RewardDict{}}));
    }
    // A record without its reward map reads as no reward collected, and is not rewritten.
    setSaved(mgrInviteReward::SAVE_KEY, R"({"tmpRecordId":0,"invitedSucCount":3})");
    mgrInviteReward::loadRecord();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 3);
    ASSERT_TRUE(mgrInviteReward::currSaveInfo.rewardDict.has_value());
    EXPECT_EQ(saved(mgrInviteReward::SAVE_KEY), R"({"tmpRecordId":0,"invitedSucCount":3})");
}

TEST_F(InviteTest, TheChannelServicesAnswerReachesTheCount) {
    startManager();
    SdkStruct::R_QueryShareResult reply{.code = 1, .result = 3, .msg = "ok"};
    // Enters through the service's callback, so the whole path is covered: service, event, pump,
    // manager. The repeated reply still gives 3, not 6.
    mgrSdk::onQueryShareResultResult(reply);
    mgrSdk::onQueryShareResultResult(reply);
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 3);
    // A failed query (its result is 0 or missing) keeps the saved count.
    const std::string before = saved(mgrInviteReward::SAVE_KEY);
    mgrSdk::onQueryShareResultResult(SdkStruct::R_QueryShareResult{.code = 0, .result = 0, .msg = "fail"});
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 3);
    EXPECT_EQ(saved(mgrInviteReward::SAVE_KEY), before);
    EXPECT_TRUE(log().contains("share query failed", kestle::LogLevel::Warning));
}
