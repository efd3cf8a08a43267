// The main game panel's rewarded-ad buttons and its reward handler: what each ad
// point's success grants, that a success is granted once and only as the answer to a
// request of this run, the skin and start-page offers, the small-man clock around a
// boost's ad, and the prize box.
#include "tests/ui/hud/HudFixture.h"

#include "modes/boss/BossPanels.h"

#include "progress/mItem.h"
#include "services/sdk/SdkStruct.h"

namespace hud_test {
namespace {

// Sends requests for ad points through the ad manager, feeds the results back by hand and compares
// what the open panel did with tables of expected grants. Most tests activate points, open the
// panel, then run request, answer and one frame per case. Item amounts, staged levels, statistics
// and the mode id are static state that outlives a case, so cases reset what they compare. These
// are the items whose amount drops from 1 to 0 when the matching reward is granted.
const std::vector<std::string> kCooldownItems = {"701", "702", "703", "704", "705", "706", "707", "708", "830"};
// Only messages named here are seen by a log built from this list. A new reward message has to be
// added, or a case that posts it wrongly would still pass.
const std::vector<std::string> kRewardMessages = {
    "MSG_AD_DOUBLE_HOLE_CAPACITY",     "MSG_AD_INFINITE_HOLE_CAPACITY",  "MSG_AD_DOUBLE_HOLE_SCALE",
    "MSG_AD_SHOOT_COIN_AUTO_PRESS_SPEED", "MSG_FISH_BOSS_AD_ADD_TIME",   "MSG_FISH_BOSS_AD_ATTACK",
    "MSG_FISH_BOSS_ACTIVEADSOLDIER",   "MSG_SMALL_MAN_PAUSE_LEFT_TIME", "MSG_SMALL_MAN_RESUME_LEFT_TIME",
    "MSG_SMALL_MAN_HOLE_XI_FU",        "MSG_SHOW_SHA_CHEN_BAO_EFF",     "MSG_SHOW_XUAN_FENG_EFF"};

// Builds the data that identifies a request. An answer counts only when both the point and the
// parameter match what was dispatched, so tests use the same arguments here as in dispatchAdv.
AdvUserData request(const std::string& point, std::optional<std::string> param = std::nullopt) {
    AdvUserData d;
    d.advName = point;
    d.param = std::move(param);
    return d;
}

// Adds an answering channel and counters to the panel fixture. The helpers split into those that
// act (answer, requestAndAnswer), those that restore a starting state (resetItems, clearStaged)
// and those that read the outcome.
class AdRewards : public HudTest {
protected:
    // The base set-up has to run first: it installs a gate that holds statistics and resets the
    // panel registry, which would undo the two changes made here.
    void SetUp() override {
        HudTest::SetUp();
        // Statistics are counted (GameStatistics::test_data) instead of held.
        GameStatistics::sendGate = nullptr;
        // Drops whatever starting the game has counted, so the counts in a test begin at zero.
        GameStatistics::test_data.clear();
        // The prize box popup is not among popupNames(), so it gets its own recorder, writing to
        // the same two lists. opened[i] and contexts[i] belong to the same popup.
        ProgressPanels::registerPanel("PanelPrize", [this](std::any ctx) {
            opened.push_back("PanelPrize");
            contexts.push_back(std::move(ctx));
        });
    }

    // The channel answers a request at once (1 success, 0 failure), as its reply would.
    static void answer(const AdvUserData& d, int code = 1) {
        // Calls the manager's result handler directly, without waiting for the demo channel. The
        // user data travels as JSON text, and the manager matches it to a pending request.
        SdkStruct::R_openAdvResult r;
        r.code = code;
        r.userData = d.toJsonText();
        r.msg = "x";
        mgrAdv::onAdvShowResult_V6(r);
    }
    // A request of `point` sent and answered with success, then one pump.
    void requestAndAnswer(const std::string& point, std::optional<std::string> param = std::nullopt) {
        // A failed ASSERT leaves only this helper, not the calling test. A refused request is
        // therefore reported and its answer skipped, while the caller goes on to its own checks.
        ASSERT_TRUE(mgrAdv::dispatchAdv(point, param)) << point;
        answer(request(point, param));
        frame();
    }
    // Reads one counter by its full key, for example "commonEvent-90000-1-0-0" for id 90000 and
    // the default row. It uses find, so asking for a missing key gives 0 and adds no entry to the
    // map.
    static int commonEvents(const std::string& id, const std::string& row = "1") {
        auto it = GameStatistics::test_data.find("commonEvent-" + id + "-" + row + "-0-0");
        return it == GameStatistics::test_data.end() ? 0 : it->second;
    }
    // Sums the three reward ids over all their rows, where commonEvents reads a single key. The
    // dash that ends the prefix keeps a longer id, such as 900001, from being counted as 90000.
    static int rewardStatistics() {
        int n = 0;
        for (const char* id : {"90000", "90001", "90002"})
            for (const auto& [key, count] : GameStatistics::test_data)
                if (key.rfind(std::string("commonEvent-") + id + "-", 0) == 0) n += count;
        // Compared with commonEvents, this total reveals a second report under another id or row.
        return n;
    }
    static int shows(const std::string& point) {
        auto it = GameStatistics::test_data.find("videoPointEvent-tag_" + point + "-1-0");
        return it == GameStatistics::test_data.end() ? 0 : it->second;
    }
    // Gives each item an amount of 1, the state in which takenItems() finds nothing and the
    // guarded buttons are free to ask for an ad.
    static void resetItems() {
        for (const auto& id : kCooldownItems) mItem::Inst->setItem(id, 1);
    }
    // Lists the items that stand at exactly 0, in the order of kCooldownItems. It means "taken by
    // this reward" only if resetItems() ran before the request.
    static std::vector<std::string> takenItems() {
        std::vector<std::string> out;
        for (const auto& id : kCooldownItems)
            if (mItem::Inst->getItemAmount(id) == 0) out.push_back(id);
        return out;
    }
    // Without this, levels staged by an earlier case would still be there and could pass for the
    // work of the next one.
    static void clearStaged() {
        mgrGame::fishBossStagingAppendHoleScaleLevel = 0;
        mgrGame::fishBossStagingAppendHoleSpeedLevel = 0;
    }
};

// One panel stays open for the whole table while only the mode id changes. The same point can then
// grant different things: add_hole_scale takes item 702 in mode 0, but stages five scale levels
// and takes nothing in mode 26.
TEST_F(AdRewards, EachAdPointGrantsItsReward) {
    struct Case {
        int mode;
        std::string point;
        std::optional<std::string> param;
        std::vector<std::string> taken;
        std::vector<std::string> posted;
        std::string statistic; // "" none (no stage view row in the mode)
        int stagedScale, stagedSpeed;
    };
    // Taken items and posted messages are compared as whole lists, so an extra grant fails as well
    // as a missing one, and message order counts: mode18_xi_fu resumes the clock before it posts
    // its own message. The levelup rows expect only a statistic here; the level itself is checked
    // in the next test.
    const Case cases[] = {
        {0, "add_capacity", {}, {"701"}, {"MSG_AD_DOUBLE_HOLE_CAPACITY"}, "90000", 0, 0},
        {0, "add_hole_scale", {}, {"702"}, {"MSG_AD_DOUBLE_HOLE_SCALE"}, "90000", 0, 0},
        {0, "add_hole_capacity_start", {}, {"702"}, {"MSG_AD_DOUBLE_HOLE_SCALE"}, "90000", 0, 0},
        {26, "add_hole_scale", {}, {}, {}, "", 5, 0},
        {0, "shoot_coin_add_unit", {}, {}, {}, "90000", 0, 0},
        {0, "shoot_coin_auto_press_speed", {}, {"708"}, {"MSG_AD_SHOOT_COIN_AUTO_PRESS_SPEED"}, "90000", 0, 0},
        {0, "up_sold_money", {}, {"703"}, {}, "90000", 0, 0},
        {0, "infinite_capacity", {}, {"704"}, {"MSG_AD_INFINITE_HOLE_CAPACITY"}, "90000", 0, 0},
        {0, "add_time", {}, {}, {"MSG_FISH_BOSS_AD_ADD_TIME"}, "90000", 0, 0},
        {0, "mode14_ad_attack", {}, {}, {"MSG_FISH_BOSS_AD_ATTACK"}, "90000", 0, 0},
        {0, "call_ad_soldier", {}, {}, {"MSG_FISH_BOSS_ACTIVEADSOLDIER"}, "90000", 0, 0},
        {0, "mode18_xi_fu", {}, {"705"}, {"MSG_SMALL_MAN_RESUME_LEFT_TIME", "MSG_SMALL_MAN_HOLE_XI_FU"}, "90000", 0, 0},
        {0, "mode18_ad_speed", {}, {"706"}, {"MSG_SMALL_MAN_RESUME_LEFT_TIME"}, "90000", 0, 0},
        {0, "mode19_attr_double", {}, {"707"}, {}, "90000", 0, 0},
        {0, "have_attract", {}, {"830"}, {}, "90000", 0, 0},
        {0, "ad_add_speed", {}, {}, {}, "90000", 0, 3},
        {0, "ad_start_stronger", {}, {}, {}, "90000", 4, 3},
        {0, "ad_add_scale_lv5_speed_lv10", "1", {}, {"MSG_SHOW_XUAN_FENG_EFF"}, "90000", 4, 3},
        {28, "ad_add_scale_lv5_speed_lv10", "0", {}, {"MSG_SHOW_SHA_CHEN_BAO_EFF"}, "", 4, 3},
        {0, "unlock_skin", "650", {}, {}, "90002", 0, 0},
        {0, "levelup_hole_speed", {}, {}, {}, "90000", 0, 0},
        {0, "levelup_hole_capacity", {}, {}, {}, "90000", 0, 0},
        {0, "levelup_hole_scale", {}, {}, {}, "90000", 0, 0},
        {0, "levelup_hole_time", {}, {}, {}, "90000", 0, 0},
        {0, "levelup_hole_Power", {}, {}, {}, "90000", 0, 0},
    };
    // The manager refuses a point without a row, so every point of the table is activated before
    // the panel opens. The set folds points that appear twice, such as add_hole_scale.
    std::set<std::string> points;
    for (const Case& c : cases) points.insert(c.point);
    setActive(points);
    setSkins({{650}});
    mgrGame::usingModeId = 0;
    openGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point + " in mode " + std::to_string(c.mode) + (c.param ? " param " + *c.param : ""));
        mgrGame::usingModeId = c.mode;
        resetItems();
        clearStaged();
        GameStatistics::test_data.clear();
        // Created after the resets and just before the request, so it holds the messages of this
        // case alone.
        progress_test::MessageLog msgs(kRewardMessages);
        requestAndAnswer(c.point, c.param);
        EXPECT_EQ(takenItems(), c.taken);
        EXPECT_EQ(msgs.names, c.posted);
        if (c.statistic.empty()) EXPECT_EQ(rewardStatistics(), 0);
        else EXPECT_EQ(commonEvents(c.statistic), 1);
        // The check above proves the expected key was counted once; this total proves that nothing
        // else was reported beside it.
        EXPECT_EQ(rewardStatistics(), c.statistic.empty() ? 0 : 1);
        EXPECT_EQ(mgrGame::fishBossStagingAppendHoleScaleLevel, c.stagedScale);
        EXPECT_EQ(mgrGame::fishBossStagingAppendHoleSpeedLevel, c.stagedSpeed);
    }
    // Checked after the loop: the unlock_skin row must both unlock and equip skin 650, and the
    // rows after it must leave that skin in use.
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(650));
    EXPECT_EQ(mgrGame::getUsingSkinId(), 650);
}

// Compares the level before and after each ad, so the starting level does not matter and cases may
// build on one another. The scale ad adds 1 in mode 0 and 3 in mode 26.
TEST_F(AdRewards, LevelUpAdsRaiseTheHoleLevelWithoutCharging) {
    struct Case {
        int mode;
        std::string point;
        // Getter for the level that this point raises. It is read after the mode is set, because
        // the case measures the level in that mode.
        int (*level)();
        int raised; // 3 levels in modes 26 and 28; none without a row for the target
    };
    const Case cases[] = {
        {0, "levelup_hole_speed", &mgrGame::getHoleRealSpeedLevel, 1},
        {0, "levelup_hole_capacity", &mgrGame::getHoleRealCapatictyLevel, 1},
        {0, "levelup_hole_scale", &mgrGame::getHoleRealScaleLevel, 1},
        {0, "levelup_hole_time", &mgrGame::getHoleRealTimerLevel, 1},
        {0, "levelup_hole_Power", &mgrGame::getHoleRealPowerLevel, 1},
        {26, "levelup_hole_scale", &mgrGame::getHoleRealScaleLevel, 3},
        {26, "levelup_hole_time", &mgrGame::getHoleRealTimerLevel, 0},
    };
    std::set<std::string> points;
    for (const Case& c : cases) points.insert(c.point);
    setActive(points);
    mgrGame::usingModeId = 0;
    openGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point + " in mode " + std::to_string(c.mode));
        mgrGame::usingModeId = c.mode;
        clearStaged();
        const int before = c.level();
        // Taken before the ad, to show that a level gained this way leaves the player's money as
        // it was.
        const ItemMoney money = mgrGame::getPlayerItemMoney();
        requestAndAnswer(c.point);
        EXPECT_EQ(c.level() - before, c.raised);
        EXPECT_EQ(mgrGame::getPlayerItemMoney(), money);
    }
}

// Three ways of getting a reward without a matching request are tried: a bare success message, a
// repeated answer, and a success sent again from inside its own delivery.
TEST_F(AdRewards, ARewardIsGrantedOnlyOncePerRequestOfThisRun) {
    setActive({"add_capacity", "add_time", "unlock_skin"});
    setSkins({{650}, {651}});
    mgrGame::usingModeId = 0;
    openGame();
    resetItems();
    progress_test::MessageLog msgs(kRewardMessages);

    // Nobody asked: the message alone grants nothing.
    QKEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", request("add_capacity"));
    frame();
    EXPECT_EQ(mItem::Inst->getItemAmount("701"), 1);
    EXPECT_TRUE(msgs.names.empty());

    // Asked and answered twice: the second answer is no answer.
    ASSERT_TRUE(mgrAdv::dispatchAdv("add_capacity"));
    answer(request("add_capacity"));
    // The first answer took the item to 0. Putting it back to 1 makes a second grant visible,
    // since that would take it down again.
    mItem::Inst->setItem("701", 1);
    answer(request("add_capacity"));
    frame();
    EXPECT_EQ(msgs.count("MSG_AD_DOUBLE_HOLE_CAPACITY"), 1u);
    EXPECT_EQ(mItem::Inst->getItemAmount("701"), 1);
    EXPECT_EQ(commonEvents("90000"), 1);

    // A listener that sends the success again while it is delivered, once as it came and
    // once for a skin nobody offered: neither passes for the answer.
    struct Replayer : IEventListener {
        bool isListenerValid() override { return true; }
    } replayer;
    // Set before the listener sends anything, because its own messages come back to it. Without
    // the flag it would answer itself without end.
    bool replayed = false;
    QKEventDispatcher::RegisterEvent("ADV_SHOW_SUC", &replayer, [&](const std::any& d) {
        if (replayed) return;
        replayed = true;
        QKEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", d);
        // Skin 651 has a row in the table, so a parameter check alone would let it through. It
        // stays locked because no request was made for it.
        QKEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", request("unlock_skin", "651"));
    });
    ASSERT_TRUE(mgrAdv::dispatchAdv("add_time"));
    answer(request("add_time"));
    frame();
    // The listener and the variables its lambda captures by reference are locals of this test, so
    // it must be unregistered before they go out of scope.
    QKEventDispatcher::RemoveEvent(&replayer);
    EXPECT_TRUE(replayed);
    EXPECT_EQ(msgs.count("MSG_FISH_BOSS_AD_ADD_TIME"), 1u);
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(651));
    EXPECT_EQ(commonEvents("90002"), 0);
    // One report for add_capacity and one for add_time; the replayed successes add none.
    EXPECT_EQ(commonEvents("90000"), 2);
}

TEST_F(AdRewards, UnlockSkinUnlocksOnlyTheOfferedSkinOfTheTable) {
    setActive({"unlock_skin"});
    setSkins({{650}, {651}});
    mgrGame::usingModeId = 0;
    openGame();
    const int using0 = mgrGame::getUsingSkinId();
    struct Case {
        std::optional<std::string> param;
        // Stays 1 even where nothing is unlocked: the ad was watched and its answer matched, so
        // the statistic is sent whatever the parameter is worth.
        int statistics; // "90002" reported
    };
    // A parameter that names no positive id, or no skin row, unlocks nothing.
    const Case cases[] = {{"", 1}, {"0", 1}, {"-3", 1}, {"9999", 1}, {"65x", 1}, {std::nullopt, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("param " + c.param.value_or("(none)"));
        GameStatistics::test_data.clear();
        // Request and answer carry the same bad parameter, so the manager accepts the answer and
        // the refusal has to come from the skin lookup. "65x" must not be read as a number with a
        // tail.
        requestAndAnswer("unlock_skin", c.param);
        EXPECT_EQ(commonEvents("90002"), c.statistics);
        EXPECT_EQ(mgrGame::getUsingSkinId(), using0);
    }
    // The channel answers with another skin than the request carried: no answer at all.
    GameStatistics::test_data.clear();
    // Dispatched once for both answers that follow. The one for 651 does not match and leaves the
    // request pending, so the later one for 650 still finds it.
    ASSERT_TRUE(mgrAdv::dispatchAdv("unlock_skin", std::string("650")));
    answer(request("unlock_skin", "651"));
    frame();
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(651));
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(650));
    EXPECT_EQ(commonEvents("90002"), 0);
    // Its own answer unlocks and equips the offered skin.
    answer(request("unlock_skin", "650"));
    frame();
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(650));
    EXPECT_EQ(mgrGame::getUsingSkinId(), 650);
    EXPECT_EQ(commonEvents("90002"), 1);
}

// The parameter chooses the effect, the button to hide and the next index: "0" hides the speed
// button and moves the index from 0 to 1, "1" hides the scale button and moves it back to 0. Any
// other text, here "x", changes none of these.
TEST_F(AdRewards, StartPageOfferByParameter) {
    setActive({"ad_add_scale_lv5_speed_lv10", "levelup_hole_Three"});
    mgrGame::usingModeId = 26;
    openGame();
    panel->startGameByModeId(26);
    frame();
    struct Case {
        std::string param;
        int indexBefore, indexAfter;
        bool scaleShown, speedShown;
        std::vector<std::string> posted;
    };
    // The panel is not waiting for a start here, so the start of play leaves the two
    // buttons as the reward left them.
    const Case cases[] = {{"0", 0, 1, true, false, {"MSG_SHOW_SHA_CHEN_BAO_EFF"}},
                          {"1", 1, 0, false, true, {"MSG_SHOW_XUAN_FENG_EFF"}},
                          {"x", 1, 1, true, true, {}}};
    panel->buttonStartGame->setVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE("param " + c.param);
        // Both buttons are shown and the flag is cleared for each case, so a hidden button or a
        // set flag can only come from this reward.
        panel->buttonAdAddScaleLv5->setVisible(true);
        panel->buttonAdAddSpeedLv10->setVisible(true);
        panel->bTriggerAdStartStronger = false;
        clearStaged();
        mgrGame::setHoleAdIndex(c.indexBefore);
        progress_test::MessageLog msgs(kRewardMessages);
        requestAndAnswer("ad_add_scale_lv5_speed_lv10", c.param);
        EXPECT_EQ(msgs.names, c.posted);
        EXPECT_EQ(mgrGame::getHoleAdIndex(), c.indexAfter);
        EXPECT_EQ(panel->buttonAdAddScaleLv5->visible(), c.scaleShown);
        EXPECT_EQ(panel->buttonAdAddSpeedLv10->visible(), c.speedShown);
        // The staged levels do not depend on the parameter: "x" also gets 4 for scale and 3 for
        // speed.
        EXPECT_EQ(mgrGame::fishBossStagingAppendHoleScaleLevel, 4);
        EXPECT_EQ(mgrGame::fishBossStagingAppendHoleSpeedLevel, 3);
        EXPECT_TRUE(panel->bTriggerAdStartStronger);
    }
    // Waiting for a start, the reward starts play with the strong start taken: no
    // three-to-one offer, and the flag is spent.
    panel->buttonStartGame->setVisible(true);
    panel->bTriggerAdStartStronger = false;
    // Emptied so that the check below sees only popups opened by this start; PanelThreeToOne is
    // one of the recorded names.
    opened.clear();
    requestAndAnswer("ad_add_scale_lv5_speed_lv10", std::string("x"));
    EXPECT_FALSE(panel->buttonStartGame->visible());
    EXPECT_FALSE(panel->bTriggerAdStartStronger);
    EXPECT_TRUE(opened.empty());
}

// The lock item's id is 500 plus the mode, so mode 5 is held by item 505. The mode starts when the
// amount reaches 0, while statistic 90001 counts each watched ad, also the one that leaves the
// mode locked.
TEST_F(AdRewards, ModeUnlockStartsTheModeOnlyWhenItsLockIsOpen) {
    setActive({"unlock_game_mode5"});
    mgrGame::usingModeId = 0;
    openGame();
    // Two locks on the item: one ad takes one, the mode stays locked.
    mItem::Inst->setItem("505", 2);
    requestAndAnswer("unlock_game_mode5");
    EXPECT_EQ(mItem::Inst->getItemAmount("505"), 1);
    EXPECT_EQ(mgrGame::usingModeId, 0);
    EXPECT_EQ(commonEvents("90001"), 1);
    requestAndAnswer("unlock_game_mode5");
    EXPECT_EQ(mItem::Inst->getItemAmount("505"), 0);
    EXPECT_EQ(mgrGame::usingModeId, 5);
    EXPECT_EQ(commonEvents("90001"), 2);
    // An unknown point's success does nothing.
    setActive({"unlock_game_mode77"});
    // The point has an ad row, so the manager accepts both request and answer. It is the panel's
    // handler that must ignore mode 77, with no statistic and no change of mode.
    requestAndAnswer("unlock_game_mode77");
    EXPECT_EQ(commonEvents("90001"), 2);
    EXPECT_EQ(mgrGame::usingModeId, 5);
}

// Each button is clicked twice: with its item at 0 it may only show the waiting tip, with the item
// at 1 it must send a request.
TEST_F(AdRewards, GuardedClicksWaitForTheirCooldownItem) {
    setActive({"add_capacity", "add_hole_scale", "up_sold_money", "infinite_capacity", "mode18_xi_fu",
               "mode18_ad_speed", "mode19_attr_double", "shoot_coin_auto_press_speed"});
    mgrGame::usingModeId = 0;
    openGame();
    struct Case {
        wexa::Button* button;
        std::string item, point;
    };
    const Case cases[] = {
        {panel->buttonCapacityAd, "701", "add_capacity"},
        {panel->buttonHoleScaleAd, "702", "add_hole_scale"},
        {panel->buttonHoleUpSell, "703", "up_sold_money"},
        {panel->buttonInfiniteCapacityAd, "704", "infinite_capacity"},
        {panel->buttonXiFuAd, "705", "mode18_xi_fu"},
        {panel->buttonMode18AddSpeedAd, "706", "mode18_ad_speed"},
        {panel->buttonSuperDoubleMode19, "707", "mode19_attr_double"},
        {panel->buttonShootAutoPressSpeed, "708", "shoot_coin_auto_press_speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        resetItems();
        // All other items stay at 1, so only the button's own item can be what holds the click
        // back.
        mItem::Inst->setItem(c.item, 0);
        progress_test::MessageLog msgs({"UI_SHOW_TIP", "MSG_SMALL_MAN_PAUSE_LEFT_TIME"});
        const int pending = mgrAdv::pendingRequests();
        c.button->emit(wexa::EventType::Click);
        frame();
        ASSERT_EQ(msgs.count("UI_SHOW_TIP"), 1u);
        EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[0]), PanelGame::WAIT_TEXT);
        // A click that asks for no ad must not pause the small-man clock, since no ad outcome
        // would follow to start it again.
        EXPECT_EQ(msgs.count("MSG_SMALL_MAN_PAUSE_LEFT_TIME"), 0u);
        EXPECT_EQ(mgrAdv::pendingRequests(), pending);
        // With the item back, the click asks for the ad.
        mItem::Inst->setItem(c.item, 1);
        c.button->emit(wexa::EventType::Click);
        EXPECT_EQ(mgrAdv::pendingRequests(), pending + 1);
        // 1.1 seconds are 66 frames, enough for the demo channel's answer after one second. The
        // request is then settled before the next case reads its pending count.
        seconds(1.1f); // the demo answer
    }
}

TEST_F(AdRewards, SmallManClockPausedForAnAdRunsAgainWhateverTheOutcome) {
    setActive({"mode18_xi_fu"});
    mgrGame::usingModeId = 18;
    openGame();
    const std::vector<std::string> clock = {"MSG_SMALL_MAN_PAUSE_LEFT_TIME", "MSG_SMALL_MAN_RESUME_LEFT_TIME",
                                            "MSG_SMALL_MAN_HOLE_XI_FU"};
    struct Case {
        const char* what;
        // Runs after the click, standing in for what the channel does with the request. It is
        // empty for "refused", where the panel itself has to resume the clock.
        std::function<void()> outcome;
        std::vector<std::string> posted;
    };
    const AdvUserData xifu = request("mode18_xi_fu");
    const Case cases[] = {
        {"watched", [&] { answer(xifu, 1); },
         {"MSG_SMALL_MAN_PAUSE_LEFT_TIME", "MSG_SMALL_MAN_RESUME_LEFT_TIME", "MSG_SMALL_MAN_HOLE_XI_FU"}},
        {"failed", [&] { answer(xifu, 0); }, {"MSG_SMALL_MAN_PAUSE_LEFT_TIME", "MSG_SMALL_MAN_RESUME_LEFT_TIME"}},
        {"refused", [&] {}, {"MSG_SMALL_MAN_PAUSE_LEFT_TIME", "MSG_SMALL_MAN_RESUME_LEFT_TIME"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mItem::Inst->setItem("705", 1);
        // Must come before the click. The point stays inactive afterwards, which is why this case
        // is the last of the table.
        if (std::string(c.what) == "refused") setActive({}); // no row: the manager refuses
        progress_test::MessageLog msgs(clock);
        // Goes through the click handler because that is what posts the pause; a plain dispatchAdv
        // would send the request without it.
        panel->on_click_buttonXiFuAd();
        c.outcome();
        frame();
        EXPECT_EQ(msgs.names, c.posted);
        // Nothing is resumed a second time when a late answer comes.
        seconds(1.1f);
        EXPECT_EQ(msgs.names, c.posted);
    }
}

// Three keys open the box at once and are spent; with fewer, the box opens only after an ad and
// the keys are kept. The counts 0, 2, 3 and 4 cover both sides of that limit.
TEST_F(AdRewards, PrizeBoxOpensWithThreeKeysAndAsksForItsAdWithFewer) {
    setActive({"ad_hub_open_prize_box"});
    mgrGame::usingModeId = 26;
    openGame();
    // Key marks and the ad mark of the box, as the package's box carries them.
    std::vector<wexa::Node*> keys;
    for (int i = 1; i <= 3; ++i) {
        auto mark = std::make_shared<wexa::Component>();
        mark->setName("key" + std::to_string(i));
        // The raw pointer is used long after `mark` is gone, so it relies on the box keeping its
        // children alive.
        keys.push_back(panel->buttonAdPrizeBox->addChild(mark));
    }
    auto key0 = std::make_shared<wexa::Component>();
    key0->setName("key0");
    wexa::Node* mark0 = panel->buttonAdPrizeBox->addChild(key0);
    auto adIconNode = std::make_shared<wexa::Component>();
    adIconNode->setName("adIcon");
    wexa::Node* adIcon = panel->buttonAdPrizeBox->addChild(adIconNode);

    struct Case {
        int keys;
        bool opensFree;
    };
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys");
        // Keys are added to the running count, so it is brought back to 0 before each case sets
        // its own.
        mgrGame::cleanMainGameGotKey();
        if (c.keys) mgrGame::addMainGameGotKeyCount(c.keys);
        mark0->setVisible(false);
        // Queued on the bus, so the marks change only in the frame() that follows. With 2 keys,
        // key1 and key2 show and key3 hides; with 4, all three show.
        QKEventDispatcher::DispatchEvent("MSG_MAIN_GAME_KEY_EATED");
        frame();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(keys[static_cast<size_t>(i)]->visible(), i < c.keys) << "key" << i + 1;
        EXPECT_FALSE(mark0->visible()); // "key0" is no mark: left alone
        EXPECT_EQ(adIcon->visible(), !c.opensFree);

        opened.clear();
        contexts.clear();
        const int pending = mgrAdv::pendingRequests();
        panel->on_click_buttonAdPrizeBox();
        // The button's looping animation is dropped by the click itself, whichever way the box is
        // opened.
        EXPECT_EQ(panel->seqLoopBtnAdPrizeBox, nullptr);
        if (c.opensFree) {
            ASSERT_EQ(opened, std::vector<std::string>{"PanelPrize"});
            // The context tells the popup how it was reached: 2 when opened with keys, 1 after an
            // ad.
            EXPECT_EQ(std::any_cast<PanelPrizeContext>(contexts[0]).fromIndex, 2);
            // All keys are spent, not just three: a count of 4 also goes to 0.
            EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), 0);
            EXPECT_EQ(mgrAdv::pendingRequests(), pending);
            for (wexa::Node* k : keys) EXPECT_FALSE(k->visible()); // the marks above the count hide
            EXPECT_TRUE(adIcon->visible());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(mgrAdv::pendingRequests(), pending + 1);
            seconds(1.1f); // the demo answer: the box opens after its ad
            ASSERT_EQ(opened, std::vector<std::string>{"PanelPrize"});
            EXPECT_EQ(std::any_cast<PanelPrizeContext>(contexts[0]).fromIndex, 1);
            EXPECT_FALSE(panel->buttonAdPrizeBox->visible());
            // The ad paid for the box, so the collected keys are left: 2 keys are still 2
            // afterwards.
            EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), c.keys);
        }
    }
}

} // namespace
} // namespace hud_test
