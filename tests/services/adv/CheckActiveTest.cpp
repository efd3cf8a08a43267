// checkActive and the point table: ratios, switch lists, counts and cooldowns on the
// fixed frame clock with a seeded random source.
#include "tests/services/adv/AdvFixture.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Time.h"

using namespace advtest;

namespace {

// The first draw from 1 to 100 that a seed gives.
int firstDraw(uint64_t seed) {
    // The upper bound is exclusive, so range(1, 101) gives 1 to 100. The global source is left one
    // draw further on, and a caller who wants this draw again must seed anew.
    kestle::Random::seed(seed);
    return kestle::Random::range(1, 101);
}

// A seed whose first draw satisfies `pred`.
uint64_t seedWhere(const std::function<bool(int)>& pred) {
    // Tries seeds in ascending order, so the same predicate finds the same seed on every run.
    for (uint64_t s = 1; s < 10000; ++s)
        if (pred(firstDraw(s))) return s;
    // Marks the test as failed without leaving it; a function that returns a value cannot use a
    // fatal ASSERT, so a seed is still returned.
    ADD_FAILURE() << "no seed found";
    return 1;
}

// One row of the table below. `remote` and `state` are separate because hotfixCop runs between
// them and rebuilds the points: a point cooldown set in `remote` would be back at 0.
struct Case {
    const char* name;
    std::function<void()> remote; // remote configuration, applied by hotfixCop
    std::function<void()> state;  // manager state after hotfixCop
    const char* point;
    bool expected;
    const char* logLine; // "" when no refusal line may appear
    // Left empty when the outcome does not hang on a particular draw; the row then runs with the
    // fixed seed 7.
    std::function<bool(int)> draw = nullptr; // the first draw the seed must give
    // False leaves the manager as it is before its first hotfixCop.
    bool hotfix = true;
};

// For rows that need no setup. The loop calls both functions unconditionally, and calling an empty
// std::function throws.
void none() {}

} // namespace

// Leaves createManager() to the tests, since the saved record has to be written before the manager
// loads it.
class AdvCheckActive : public AdvFixture {};

// Walks through the gates a point has to pass: its row, type, ratio or switch list, count and
// cooldown. Refusals by ratio or switch list write none of the four refusal lines, so those rows
// expect false with an empty logLine.
TEST_F(AdvCheckActive, TableOfRatiosSwitchesCountsAndCooldowns) {
    using cop_db = db::cop_db;
    // Evaluated when a row's state is applied and not when the table is built, so the cooldown
    // ends 100 s after that moment.
    auto far = [] { return kestle::Time::time() + 100; };
    auto videoOn = [] { cop_db::ad_video_ratios = {100}; };
    // The video rows pin the edge of the ratio: a draw passes when it is not above it. With 30, a
    // draw of 30 shows the ad and 31 refuses it; with 100, the highest draw still passes.
    const std::vector<Case> cases = {
        {"no row", none, none, "ad_none", false, "广告db无效"},
        {"video ratio 0 never shows", [] { cop_db::ad_video_ratios = {0}; }, none, "ad_video", false, ""},
        {"video ratio 100 passes on draw 100", videoOn, none, "ad_video", true, "", [](int d) { return d == 100; }},
        {"video ratio 30, draw 30", [] { cop_db::ad_video_ratios = {30}; }, none, "ad_video", true, "",
         [](int d) { return d == 30; }},
        {"video ratio 30, draw 31", [] { cop_db::ad_video_ratios = {30}; }, none, "ad_video", false, "",
         [](int d) { return d == 31; }},
        {"ratio list too short: the row's default rate", [] { cop_db::ad_video_ratios = {}; }, none, "ad_video",
         true, ""},
        {"interstitial slot not switched on", [] { cop_db::ad_interstitial_switchs = {1, 2}; }, none, "ad_inter",
         false, ""},
        {"interstitial slot at position 2 takes ratio 2",
         [] {
             // The slot of ad_inter is 3, found at index 2 of the switch list, so index 2 of the
             // ratios applies: 100, and it shows.
             cop_db::ad_interstitial_switchs = {7, 8, 3};
             cop_db::ad_interstitial_ratios = {0, 0, 100};
         },
         none, "ad_inter", true, ""},
        {"interstitial ratio at its slot's position is 0",
         [] {
             // Index 2 now holds 0 and refuses. Using the slot number 3 itself as the index would
             // read 100 and wrongly pass.
             cop_db::ad_interstitial_switchs = {7, 8, 3};
             cop_db::ad_interstitial_ratios = {100, 100, 0, 100};
         },
         none, "ad_inter", false, ""},
        {"interstitial type cooling down", [] { cop_db::ad_interstitial_switchs = {3}; },
         [far] { mgrAdv::advCnf["interstitial"].nextTime = far(); }, "ad_inter", false, "广告无次数或广告类型CD中"},
        {"disabled type", none, [] { mgrAdv::advCnf["url"].enable = false; }, "ad_url", false,
         "广告无次数或广告类型CD中"},
        {"grid banner passes during its point cooldown", [] { cop_db::ad_grid_ratios = {0, 100}; },
         [far] { mgrAdv::advPointCnf["ad_grid"].nextTime = far(); }, "ad_grid", true, ""},
        {"grid banner refused by its ratio", [] { cop_db::ad_grid_ratios = {100, 0}; }, none, "ad_grid", false, ""},
        {"banner refused during its point cooldown",
         [] {
             // Switch and ratio both let the banner through, so the point cooldown is what refuses
             // it. The grid banner passes in the same state.
             cop_db::ad_banner_switchs = {1};
             cop_db::ad_banner_ratios = {100};
         },
         [far] { mgrAdv::advPointCnf["ad_banner"].nextTime = far(); }, "ad_banner", false, "广告点CD中"},
        {"banner not in its switch list", [] { cop_db::ad_banner_switchs = {2}; }, none, "ad_banner", false, ""},
        {"count key before the first hotfixCop", videoOn, none, "ad_video", false, "广告点无次数", nullptr, false},
        {"count list gives 0: maximum 10000",
         [] {
             // A configured 0 does not mean "never": the limit becomes 10000, and 9999 is still
             // below it.
             cop_db::ad_video_ratios = {100};
             cop_db::ad_video_counts = {0};
         },
         [] { mgrAdv::advData["ad_video"] = 9999; }, "ad_video", true, ""},
        {"count reached",
         [] {
             // The limit is exclusive: 3 showings of 3 refuse, while 2 of 3 in the next row still
             // pass.
             cop_db::ad_video_ratios = {100};
             cop_db::ad_video_counts = {3};
         },
         [] { mgrAdv::advData["ad_video"] = 3; }, "ad_video", false, "广告点无次数"},
        {"below the count",
         [] {
             cop_db::ad_video_ratios = {100};
             cop_db::ad_video_counts = {3};
         },
         [] { mgrAdv::advData["ad_video"] = 2; }, "ad_video", true, ""},
        {"no count key: never counted, even before hotfixCop", none, none, "ad_free", true, "", nullptr, false},
        {"video point cooling down", videoOn, [far] { mgrAdv::advPointCnf["ad_video"].nextTime = far(); },
         "ad_video", false, "广告点CD中"},
        {"debug build: a video point always shows", [] { cop_db::ad_video_ratios = {0}; },
         [] { build_config::DEBUG_MODE = true; }, "ad_video", true, ""},
        {"debug build: other points are tested", none,
         [] {
             // Debug mode waives the tests for video points alone, so a disabled type still
             // refuses ad_url.
             build_config::DEBUG_MODE = true;
             mgrAdv::advCnf["url"].enable = false;
         },
         "ad_url", false, "广告无次数或广告类型CD中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share static state, so each starts from a reset: an enabled debug flag or a changed
        // list would otherwise decide the rows after it.
        mgrAdv::reset();
        db::cop_db::resetDefaults();
        build_config::DEBUG_MODE = false;
        createManager();
        c.remote();
        if (c.hotfix) mgrAdv::hotfixCop();
        c.state();
        // Seeded last, because seedWhere itself draws. From here the first number checkActive
        // draws is the one the row asked for.
        kestle::Random::seed(c.draw ? seedWhere(c.draw) : 7);
        log().clear();
        EXPECT_EQ(mgrAdv::checkActive(c.point), c.expected);
        if (*c.logLine) EXPECT_TRUE(log().contains(c.logLine));
        else
            for (const char* refusal : {"广告db无效", "广告无次数或广告类型CD中", "广告点无次数", "广告点CD中"})
                EXPECT_FALSE(log().contains(refusal)) << refusal;
    }
}

// Uses the shared random source as a probe: after reseeding, the next value tells how many draws
// checkActive took.
TEST_F(AdvCheckActive, DrawsOnlyWhenTheRatioCanPass) {
    createManager();
    kestle::Random::seed(99);
    const int first = kestle::Random::range(1, 101);
    const int second = kestle::Random::range(1, 101);

    db::cop_db::ad_video_ratios = {0};
    mgrAdv::hotfixCop();
    kestle::Random::seed(99);
    EXPECT_FALSE(mgrAdv::checkActive("ad_video"));
    EXPECT_EQ(kestle::Random::range(1, 101), first); // ratio 0: nothing drawn

    db::cop_db::ad_video_ratios = {50};
    mgrAdv::hotfixCop();
    kestle::Random::seed(99);
    // The result is ignored, since it depends on the seed; just the number of draws matters here.
    mgrAdv::checkActive("ad_video");
    EXPECT_EQ(kestle::Random::range(1, 101), second); // ratio 50: one draw taken
}

// hotfixCop turns the remote lists into one entry per point. It rebuilds the points completely,
// but on the types it renews the interval and leaves a running cooldown alone.
TEST_F(AdvCheckActive, HotfixCopBuildsPointsAndTypeCooldowns) {
    createManager();
    db::cop_db::ad_video_cds = {30, 5};
    db::cop_db::ad_video_counts = {4};
    db::cop_db::ad_inst_cd = 2.5f;
    mgrAdv::advCnf["interstitial"].nextTime = 42; // type cooldowns keep running
    mgrAdv::hotfixCop();
    EXPECT_EQ(mgrAdv::advPointCnf.size(), 7u);
    EXPECT_FLOAT_EQ(mgrAdv::advPointCnf["ad_video"].deltaTime, 30);
    EXPECT_EQ(mgrAdv::advPointCnf["ad_video"].maxCount, 4);
    // Each point picks its own position from the shared list {30, 5}: ad_video takes 30 and
    // ad_banner 5, while ad_free has no cooldown and gets 0.
    EXPECT_FLOAT_EQ(mgrAdv::advPointCnf["ad_banner"].deltaTime, 5);
    EXPECT_FLOAT_EQ(mgrAdv::advPointCnf["ad_free"].deltaTime, 0);
    EXPECT_FLOAT_EQ(mgrAdv::advCnf["interstitial"].deltaTime, 2.5f);
    EXPECT_FLOAT_EQ(mgrAdv::advCnf["interstitial"].nextTime, 42);
    EXPECT_EQ(mgrAdv::COP_RATIOS.count("ad_video_ratios"), 1u);
    EXPECT_TRUE(log().contains("---> hotfixCop"));
    EXPECT_TRUE(log().contains("---> hotfixAdvPointCnf"));

    // A later remote configuration restarts the point cooldowns.
    mgrAdv::advPointCnf["ad_video"].nextTime = 99;
    mgrAdv::hotfixCop();
    EXPECT_FLOAT_EQ(mgrAdv::advPointCnf["ad_video"].nextTime, 0);

    EXPECT_EQ(mgrAdv::getMaxCount("ad_video"), 4);
    EXPECT_EQ(mgrAdv::getMaxCount("ad_free"), mgrAdv::DEFAULT_MAX_COUNT);
    // An unknown point gets 0, whereas a known point without a count key gets the default maximum.
    EXPECT_EQ(mgrAdv::getMaxCount("ad_none"), 0);
}

// The dispatch itself starts the cooldown of the type. The second attempt falls inside it and must
// send nothing.
TEST_F(AdvCheckActive, TwoInterstitialsWithinTheTypeCooldown) {
    createManager();
    db::cop_db::ad_interstitial_switchs = {3};
    db::cop_db::ad_interstitial_ratios = {100};
    mgrAdv::hotfixCop(); // ad_inst_cd default 0.5 s
    EXPECT_TRUE(mgrAdv::dispatchAdv("ad_inter"));
    runFrames(12); // 0.2 s
    log().clear();
    EXPECT_FALSE(mgrAdv::dispatchAdv("ad_inter"));
    EXPECT_TRUE(log().contains("广告无次数或广告类型CD中"));
    // 12 and 20 frames are about 0.53 s since the first showing but just 0.33 s since the refused
    // attempt, so a refusal must not restart the cooldown.
    runFrames(20); // past 0.5 s
    EXPECT_TRUE(mgrAdv::dispatchAdv("ad_inter"));
    EXPECT_EQ(commands("/c/openAdv").size(), 2u);
}

// Ignoring the check skips ratio and count, yet the showing still starts the cooldown as a normal
// one does. An unknown point is refused all the same.
TEST_F(AdvCheckActive, IgnoreCheckSendsAnywayAndStartsTheCooldowns) {
    createManager();
    db::cop_db::ad_video_ratios = {0};
    db::cop_db::ad_video_cds = {20};
    db::cop_db::ad_video_counts = {1};
    mgrAdv::hotfixCop();
    mgrAdv::advData["ad_video"] = 1; // no count left either
    EXPECT_FALSE(mgrAdv::dispatchAdv("ad_video"));
    EXPECT_TRUE(mgrAdv::dispatchAdv("ad_video", std::nullopt, true));
    EXPECT_EQ(commands("/c/openAdv").size(), 1u);
    // No frame has run since the dispatch, so time() is still the moment from which the 20 s
    // count.
    EXPECT_FLOAT_EQ(mgrAdv::advPointCnf["ad_video"].nextTime, kestle::Time::time() + 20);
    EXPECT_FALSE(mgrAdv::dispatchAdv(""));
    EXPECT_FALSE(mgrAdv::dispatchAdv("ad_none", std::nullopt, true));
}

// createManager() reads the saved counts, so the record is written first. A record it cannot use
// gives empty counts instead of stopping the start.
TEST_F(AdvCheckActive, SavedCountsLoadAndACorruptRecordStartsEmpty) {
    FileRecord::setData(mgrAdv::KEY_ADV_DATA, R"({"ad_video":3,"unlock_game_mode2":1})");
    createManager();
    EXPECT_EQ(mgrAdv::advData, (std::map<std::string, int>{{"ad_video", 3}, {"unlock_game_mode2", 1}}));
    EXPECT_EQ(mgrAdv::advCnf.size(), 5u);

    // Cut-off JSON, an array in place of an object, and a count stored as a string.
    for (const char* bad : {"{", "[1,2]", R"({"ad_video":"3"})"}) {
        SCOPED_TRACE(bad);
        // Drops the counts loaded before, so an empty map comes from the bad record and not from
        // an earlier round.
        mgrAdv::reset();
        FileRecord::setData(mgrAdv::KEY_ADV_DATA, bad);
        createManager();
        EXPECT_TRUE(mgrAdv::advData.empty());
    }
}
