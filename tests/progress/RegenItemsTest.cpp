// Regenerating items on a fixed wall clock: steps, cap, overflow reset, clock going
// back, remote step switches, ad pauses, re-arming on spend and the daily refill.
#include "ProgressFixture.h"

#include "progress/ItemChangeEvent.h"

#include "framework/config/cop_db.h"

namespace {

using progress_test::ProgressFixture;

class RegenItems : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        startBagAndTimers();
        t0 = now();
    }
    int64_t timeOf(const std::string& id) { return regen->m_data.find(id)->time; }
    int64_t t0 = 0;
};

TEST_F(RegenItems, StepsCarryTheRemainderAndOverflowResetsIt) {
    // Item "3": +1 every 300 s up to 5; starts at 2.
    EXPECT_EQ(regen->getNextTime("3"), t0 + 300);
    advance(299);
    EXPECT_EQ(bag->getItemAmount("3"), 2);
    advance(1);
    EXPECT_EQ(bag->getItemAmount("3"), 3);
    EXPECT_EQ(timeOf("3"), t0 + 300);
    advance(650); // two steps and 50 s over: 5, exactly the cap, remainder kept
    EXPECT_EQ(bag->getItemAmount("3"), 5);
    EXPECT_EQ(timeOf("3"), t0 + 900);
    // At the cap nothing changes, however long it sits.
    advance(100000);
    EXPECT_EQ(bag->getItemAmount("3"), 5);
    EXPECT_EQ(timeOf("3"), t0 + 900);

    // From 3 with three steps due the sum passes the cap: capped, timer restarts now.
    bag->setItem("3", 3);
    regen->m_data.find("3")->time = now() - 1000;
    EXPECT_EQ(bag->getItemAmount("3"), 5);
    EXPECT_EQ(timeOf("3"), now());
    // The timers reached the save record.
    auto j = nlohmann::ordered_json::parse(saved("aotu_increase_data"));
    EXPECT_EQ(j["3"].dump(), "{\"time\":" + std::to_string(now()) + ",\"added\":0}");
}

TEST_F(RegenItems, RefillsAreReportedWithTheRegenerationReason) {
    std::vector<int> reasons;
    struct L : IEventListener {
        bool isListenerValid() override { return true; }
    } listener;
    QKEventDispatcher::RegisterEvent("ITEM_CHANGE", &listener, [&](const std::any& d) {
        reasons.push_back(std::any_cast<std::shared_ptr<ItemChangeEvent>>(d)->reason);
    });
    advance(600);
    EXPECT_EQ(bag->getItemAmount("3"), 4);
    EXPECT_EQ(reasons, (std::vector<int>{5}));
}

TEST_F(RegenItems, ClockGoingBackAddsNothingUntilItPassesAgain) {
    kestle::Clock::advance(std::chrono::seconds(-5000));
    EXPECT_EQ(bag->getItemAmount("3"), 2);
    EXPECT_EQ(timeOf("3"), t0);
    kestle::Clock::setFixedUnixSeconds(progress_test::kStartUnix + 299);
    EXPECT_EQ(bag->getItemAmount("3"), 2);
    advance(1);
    EXPECT_EQ(bag->getItemAmount("3"), 3);
}

TEST_F(RegenItems, RemoteSwitchesChooseTheStep) {
    db::cop_db::b_cop_increase_delta = 1; // "3" switches to its 60 s step
    EXPECT_EQ(regen->getIncreaseDelta("3"), 60);
    advance(120);
    EXPECT_EQ(bag->getItemAmount("3"), 4);

    // Mode item "50": own 100 s step unless custom_mode_recover_time is 1 or more.
    db::cop_db::b_cop_increase_delta = 0;
    EXPECT_EQ(regen->getIncreaseDelta("50"), 100);
    db::cop_db::custom_mode_recover_time = 30;
    EXPECT_EQ(regen->getIncreaseDelta("50"), 30);
    db::cop_db::custom_mode_recover_time = 0;
    EXPECT_EQ(regen->getIncreaseDelta("50"), 100);
    EXPECT_EQ(regen->getIncreaseDelta("1"), 0); // no timer
    EXPECT_EQ(regen->getNextTime("1"), 0);
}

TEST_F(RegenItems, CapsFromAnotherItemOrNone) {
    // "50" is capped by the amount of "1" (10), +2 per 100 s, from 1.
    EXPECT_EQ(regen->getMaxCount("50"), 10);
    advance(1000);
    EXPECT_EQ(bag->getItemAmount("50"), 10);
    bag->addItem("1", 5, -1);
    EXPECT_EQ(regen->getMaxCount("50"), 15);
    // "51" has no cap at all.
    EXPECT_EQ(regen->getMaxCount("51"), 2147483647);
    advance(100000);
    EXPECT_EQ(bag->getItemAmount("51"), 10100);
}

TEST_F(RegenItems, VideoAdPausesAndResumesTheCountdown) {
    advance(100);
    regen->pauseAdRefresh();
    EXPECT_TRUE(regen->m_dataPaused.contains("3"));
    EXPECT_FALSE(regen->m_dataPaused.contains("51")); // its row has no ad pause
    advance(40);
    EXPECT_EQ(regen->getItemAdPauseRefreshTimeDiff("3"), 40);
    EXPECT_EQ(regen->getNextTime("3"), t0 + 340);
    advance(200); // 340 s since start: would have refilled, but paused
    EXPECT_EQ(bag->getItemAmount("3"), 2);
    regen->resumeAdRefresh();
    EXPECT_EQ(regen->m_dataPaused.find("3") ? *regen->m_dataPaused.find("3") : -1, 0);
    EXPECT_EQ(timeOf("3"), t0 + 240); // moved on by the 240 s paused
    EXPECT_EQ(regen->getNextTime("3"), t0 + 540);
    EXPECT_EQ(bag->getItemAmount("3"), 2);

    // When the shifted start would not lie in the past it becomes now - 1.
    regen->pauseAdRefresh("3");
    advance(10);
    regen->m_data.find("3")->time = now();
    regen->resumeAdRefresh("3");
    EXPECT_EQ(timeOf("3"), now() - 1);
    // Resuming an item that was never paused changes nothing.
    int64_t before = timeOf("51");
    regen->resumeAdRefresh("51");
    EXPECT_EQ(timeOf("51"), before);
}

TEST_F(RegenItems, SpendingAtTheCapStartsTheNextStepFromNow) {
    advance(5000);
    EXPECT_EQ(bag->getItemAmount("3"), 5);
    int64_t stored = timeOf("3");
    advance(1000);
    ASSERT_TRUE(bag->subItem("3", 1, -1));
    EXPECT_EQ(timeOf("3"), now());
    EXPECT_NE(timeOf("3"), stored);
    advance(299);
    EXPECT_EQ(bag->getItemAmount("3"), 4);
    advance(1);
    EXPECT_EQ(bag->getItemAmount("3"), 5);
}

TEST_F(RegenItems, DailyRefillOnTheFirstStartOfANewDay) {
    ASSERT_TRUE(bag->subItem("3", 1, -1)); // 1 left
    regen->saveRecord();
    EXPECT_EQ(saved("auto_time_data"), std::to_string(t0));
    // Same day: no refill.
    advance(3600);
    startBagAndTimers();
    EXPECT_EQ(bag->getItemAmount("3", true), 1);
    // Next calendar day (local): filled to the cap and the timer restarts.
    kestle::Clock::setFixedUnixSeconds(progress_test::kStartUnix + 12 * 3600 + 60); // 00:01 next day
    startBagAndTimers();
    EXPECT_EQ(bag->getItemAmount("3", true), 5);
    EXPECT_EQ(timeOf("3"), now());
    EXPECT_EQ(saved("auto_time_data"), std::to_string(now()));
    // "51" has no daily refill.
    EXPECT_EQ(bag->getItemAmount("51", true), 0);
}

TEST_F(RegenItems, UnreadableRecordStartsTimersAtNow) {
    setSaved("aotu_increase_data", "[oops");
    setSaved("auto_time_data", "soon");
    advance(50);
    startBagAndTimers();
    EXPECT_EQ(timeOf("3"), now());
    EXPECT_EQ(regen->autoDayTime, now());
}

} // namespace
