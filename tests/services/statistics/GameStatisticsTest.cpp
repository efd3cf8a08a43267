// GameStatistics: the event lists as the channel SDK receives them ("/c/postTallisor"
// through the real command channel), once-only events across restarts, and the progress
// layer's calls reaching here.
#include "tests/services/adv/AdvFixture.h"

#include "framework/record/FileRecord.h"
#include "framework/view/ViewServiceHooks.h"
#include "progress/ProgressStatistics.h"

using namespace advtest;

class GameStatisticsLists : public AdvFixture {};

// Each call must produce exactly one list, and the lists must arrive in call order, because they
// are matched to the cases by index.
TEST_F(GameStatisticsLists, EachOperationSendsItsList) {
    using GS = GameStatistics;
    const std::vector<std::string> two{"a", "b"};
    struct Case {
        std::function<void()> call;
        const char* list;
    };
    // Amounts travel as texts without a sign: 25 becomes "25" and the -5 of itemBuy becomes "5". A
    // missing value depends on the event: itemBuy sends "", commonEvent sends null. Extra texts
    // follow the "0"/"1" guide flag, as "a" and "b" do.
    const std::vector<Case> cases = {
        {[] { GS::statisOnStageStart("100001", "0"); }, R"(["levelStart","100001","0","0"])"},
        {[] { GS::statisOnStageEnd("100001", "1", "0"); },
         R"(["levelComplete","100001","1","0","0","0","0","0","0","0"])"},
        {[] { GS::statisOnAddItemAmount("1", 25, "3"); }, R"(["coinChange","1","1","25","3","0"])"},
        {[] { GS::statisOnSubItemAmount("1", 4, "5"); }, R"(["coinChange","1","0","4","5","0"])"},
        {[] { GS::statisOnItemBought(std::nullopt, -5, "shop"); }, R"(["itemBuy","","5","shop","0"])"},
        {[] { GS::statisOnBuyAction("r", "main", "1"); }, R"(["buyAction","r","main","1","0"])"},
        {[] { GS::statisCommonEvent("90000", "1", std::nullopt); }, R"(["commonEvent","90000","1",null,"0"])"},
        {[] { GS::statisVideoPointEvent("video_tag", "1"); }, R"(["videoPointEvent","video_tag","1","0"])"},
        {[&] { GS::statisCommonEvent("90001", "0", "0", two); }, R"(["commonEvent","90001","0","0","0","a","b"])"},
        {[] {
             // The probe is cleared inside the case, so the next case shows that the view hook
             // alone also turns the flag to "1".
             GS::setGuideProbe([] { return true; });
             // An empty extra list adds nothing after the flag.
             GS::statisOnStageStart("7", "0", std::vector<std::string>{});
             GS::setGuideProbe(nullptr);
         },
         R"(["levelStart","7","0","1"])"},
        {[] {
             ViewServiceHooks::isGuideRunning = [] { return true; }; // the guide's own slot
             GS::statisVideoPointEvent("t", "2");
             ViewServiceHooks::isGuideRunning = nullptr;
         },
         R"(["videoPointEvent","t","2","1"])"},
    };
    for (const auto& c : cases) c.call();
    auto got = tallies();
    // Stops the test before got[i] could be read past its end.
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i].dump(), cases[i].list) << i;

    // The run's tally, sorted by the joined list.
    GS::statisVideoPointEvent("video_tag", "1");
    // The event just sent repeats one of the cases, so its tally is 2. Clearing the log first
    // leaves only what logAllData writes to be searched.
    log().clear();
    GS::logAllData();
    EXPECT_TRUE(log().contains("[videoPointEvent-video_tag-1-0] [2]"));
    EXPECT_TRUE(log().contains("--- statistics end ---"));

    GS::enable = false;
    GS::statisCommonEvent("1", "0", "0");
    // The one beyond the cases is the repeated video event; the call made while disabled added
    // nothing.
    EXPECT_EQ(tallies().size(), cases.size() + 1);
}

// The ids already sent live in the save record, which outlasts reset(), and init() reads them
// back. An init() must therefore come before the first once-only event of a run.
TEST_F(GameStatisticsLists, OnceOnlyEventsStaySentAcrossRestarts) {
    GameStatistics::init();
    GameStatistics::statisCommonEventOnce("90002");
    GameStatistics::statisCommonEventOnce("90002");
    // Two calls leave a single entry, with the event id as its key.
    EXPECT_EQ(FileRecord::getData(GameStatistics::KEY_STATISTICS), R"({"90002":1})");

    GameStatistics::reset(); // a new run over the same save record
    GameStatistics::init();
    GameStatistics::statisCommonEventOnce("90002");
    GameStatistics::statisCommonEventOnce("90003");
    auto got = tallies();
    // The received lists span both runs: 90002 from the first and only 90003 from the second.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].dump(), R"(["commonEvent","90002","0","0","0"])");
    EXPECT_EQ(got[1].dump(), R"(["commonEvent","90003","0","0","0"])");

    // A corrupt record: the ids are forgotten, so the events are sent again.
    GameStatistics::reset();
    FileRecord::setData(GameStatistics::KEY_STATISTICS, "{oops");
    GameStatistics::init();
    // Unreadable data must not stop init(); it starts with no ids.
    EXPECT_TRUE(GameStatistics::onceEventId.empty());
    GameStatistics::statisCommonEventOnce("90002");
    // The two earlier lists plus 90002, sent a second time.
    EXPECT_EQ(tallies().size(), 3u);
}

// Five calls are made but four lists arrive, since progress calls reach the channel only after
// GameStatistics::init().
TEST_F(GameStatisticsLists, ProgressCallsArriveOnceInitialised) {
    ProgressStatistics::statisCommonEvent("5", "0", "0"); // before init: dropped
    GameStatistics::init();
    ProgressStatistics::statisOnStageEnd("100002", "1", "0");
    ProgressStatistics::statisOnAddItemAmount("820", 3, "4");
    ProgressStatistics::statisOnSubItemAmount("820", 1, "2");
    ProgressStatistics::statisCommonEvent("6", "x", "0");
    auto got = tallies();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0][0], "levelComplete");
    // The third element tells the direction: "1" for an added amount, "0" for a subtracted one,
    // while the amount itself stays positive.
    EXPECT_EQ(got[1].dump(), R"(["coinChange","820","1","3","4","0"])");
    EXPECT_EQ(got[2].dump(), R"(["coinChange","820","0","1","2","0"])");
    EXPECT_EQ(got[3].dump(), R"(["commonEvent","6","x","0","0"])");
}
