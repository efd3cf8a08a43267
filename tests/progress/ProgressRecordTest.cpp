// The progress record: first start, repair of old and damaged records, modes, stages
// and stage views.
#include "ProgressFixture.h"

#include "framework/record/FileRecord.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKFrameSaver.h"

namespace {

using progress_test::MessageLog;
using progress_test::ProgressFixture;

class ProgressRecord : public ProgressFixture {};

// Nothing is saved beforehand, so loadRecord meets a missing record and not a damaged one. That
// difference shows in bVibrate, which is true here but false after a parse failure.
TEST_F(ProgressRecord, NewInstallationGetsDefaults) {
    startGame();
    const auto& s = mgrGame::currSaveInfo;
    EXPECT_TRUE(s.bVibrate);
    EXPECT_EQ(s.stageId, 1);
    ASSERT_TRUE(s.skinInfoDict);
    EXPECT_EQ(s.skinInfoDict->keys(), (std::vector<std::string>{"601", "602", "603"}));
    // 601 has bDefaultOwn in its row and starts unlocked; 602 has no such flag.
    EXPECT_TRUE(s.skinInfoDict->find("601")->bUnlocked);
    EXPECT_FALSE(s.skinInfoDict->find("602")->bUnlocked);
    for (const auto* d : {&s.holeSpeedLevelModeDict, &s.holeRealPowerLevelModeDict}) {
        // d points to a member that may itself be unset, so the map is checked before its keys are
        // read.
        ASSERT_TRUE(*d);
        EXPECT_EQ((*d)->keys(), (std::vector<std::string>{"0"}));
    }
    ASSERT_TRUE(s.playerItemMoney);
    EXPECT_EQ(*s.playerItemMoney, ItemMoney{});
    // Taken from the configuration: the rows of hole_speed_db run from 0 to 6.
    EXPECT_EQ(mgrGame::maxSpeedLevelInConfig, 6);
    // The repaired record was saved, and reads back the same.
    EXPECT_EQ(mgrGame::SaveInfo::fromJson(saved("mgrGame")), s);
}

// One damaged or old save text and the check that its repaired record must pass. The name is what
// a failure prints.
struct RepairCase {
    const char* name;
    const char* text;
    std::function<void(const mgrGame::SaveInfo&)> check;
};

// Stage ids of a mode lie in a block that starts at mode x 5000 + 1, so mode 1 begins at 5001 and
// mode 2 at 10001. Ids below 500 in modes 1 and 2 predate these blocks and are folded into them,
// with a cycle of 200 for mode 1 and 400 for mode 2.
TEST_F(ProgressRecord, RepairsOldAndDamagedRecords) {
    const RepairCase cases[] = {
        {"stage beyond the views is clamped", R"({"stageId":80,"bVibrate":true})",
         [](const auto& s) { EXPECT_EQ(s.stageId, 5); }},
        {"stage 0 becomes 1", R"({"stageId":0})", [](const auto& s) { EXPECT_EQ(s.stageId, 1); }},
        {"old stage ids of modes 1 and 2 move into their range",
         R"({"modeToStageIdDict":{"1":"245","2":"450","3":"15003"}})",
         [](const auto& s) {
             // 245 - 200 = 45, placed at 5000 + 45.
             EXPECT_EQ(*s.modeToStageIdDict->find("1"), "5045");
             // 450 - 400 = 50, placed at 10000 + 50.
             EXPECT_EQ(*s.modeToStageIdDict->find("2"), "10050");
             // Mode 3 is not converted, and this id already lies in its own block.
             EXPECT_EQ(*s.modeToStageIdDict->find("3"), "15003");
         }},
        {"499 and 500", R"({"modeToStageIdDict":{"1":"499","2":"500"}})",
         [](const auto& s) {
             // 499 is the last id that is converted: two cycles of 200 leave 99. 500 stays as it
             // was.
             EXPECT_EQ(*s.modeToStageIdDict->find("1"), "5099");
             EXPECT_EQ(*s.modeToStageIdDict->find("2"), "500");
         }},
        {"an old id at the end of its cycle keeps a real stage",
         R"({"modeToStageIdDict":{"1":"200","2":"400"}})",
         [](const auto& s) {
             // The plain remainder of 200 by 200 is 0 and would give 5000, which is no stage of
             // mode 1, so the end of the cycle maps to 200 itself. The same holds for 400 in mode
             // 2.
             EXPECT_EQ(*s.modeToStageIdDict->find("1"), "5200");
             EXPECT_EQ(*s.modeToStageIdDict->find("2"), "10400");
         }},
        {"old id 0 starts at the first stage", R"({"modeToStageIdDict":{"1":"0"}})",
         [](const auto& s) { EXPECT_EQ(*s.modeToStageIdDict->find("1"), "5001"); }},
        {"a parse failure gives a fresh record that does not vibrate", R"({"stageId":3,)",
         [](const auto& s) {
             EXPECT_EQ(s.stageId, 1);
             EXPECT_FALSE(s.bVibrate);
         }},
        {"money of 0 or below and the wallets of 18 and 19 start from nothing",
         R"({"playerItemMoney":{"pirce":-5,"unit":"K"},
             "modeToPlayerItemMoneyDict":{"0":{"pirce":5,"unit":"K"},"18":{"pirce":9,"unit":"M"},"19":{"pirce":1,"unit":null}}})",
         [](const auto& s) {
             // The whole value is replaced, so the old unit "K" does not remain beside a zero.
             EXPECT_EQ(*s.playerItemMoney, ItemMoney{});
             EXPECT_EQ(*s.modeToPlayerItemMoneyDict->find("0"), (ItemMoney{5, "K"}));
             // Cleared although it held a positive amount, while the wallet of mode 0 above is
             // kept.
             EXPECT_EQ(*s.modeToPlayerItemMoneyDict->find("18"), ItemMoney{});
             EXPECT_EQ(*s.modeToPlayerItemMoneyDict->find("19"), ItemMoney{});
         }},
        {"unknown selected skin and old in-stage levels are cleared",
         R"({"usingSkinId":999,"holeRealSpeedLevel":4,"holeRealTimeLevel":2,"bBigScaleView":true})",
         [](const auto& s) {
             // 999 has no row in skin_template_db, so the selection falls back to 0.
             EXPECT_EQ(s.usingSkinId, 0);
             EXPECT_EQ(s.holeRealSpeedLevel, 0);
             // The time level is not among the cleared ones and keeps its saved value.
             EXPECT_EQ(s.holeRealTimeLevel, 2);
             EXPECT_FALSE(s.bBigScaleView);
         }},
        {"skin records come from the unlocked set, then from the table",
         R"({"unlockedSkinIdDict":{"603":true}})",
         [](const auto& s) {
             // 603 comes first because it was in the unlocked set; the table then adds the skins
             // still lacking, in its own order.
             EXPECT_EQ(s.skinInfoDict->keys(), (std::vector<std::string>{"603", "601", "602"}));
             EXPECT_TRUE(s.skinInfoDict->find("603")->bUnlocked);
             // Not in the saved set, but unlocked through bDefaultOwn.
             EXPECT_TRUE(s.skinInfoDict->find("601")->bUnlocked);
         }},
        {"old global levels seed mode 0; a present map is kept, even empty",
         R"({"holeSpeedLevel":3,"holeTimeLevel":2,"holeScaleLevelModeDict":{},"holeTimeLevelModeDict":{"4":1}})",
         [](const auto& s) {
             // The speed map is absent from the text, so it is created from the old
             // holeSpeedLevel.
             EXPECT_EQ(*s.holeSpeedLevelModeDict->find("0"), 3);
             EXPECT_TRUE(s.holeScaleLevelModeDict->empty());
             // A time map is present, so the old holeTimeLevel of 2 is not carried over, even
             // though the map has no entry for mode 0.
             EXPECT_FALSE(s.holeTimeLevelModeDict->contains("0"));
         }},
        {"in-stage levels reset, except the boss-fight family",
         R"({"holeRealScaleLevelModeDict":{"0":3,"14":2,"28":4,"13":5}})",
         [](const auto& s) {
             // Modes 0 and 13 lose their in-stage level on load, while 14 and 28 keep theirs.
             EXPECT_EQ(*s.holeRealScaleLevelModeDict->find("0"), 0);
             EXPECT_EQ(*s.holeRealScaleLevelModeDict->find("13"), 0);
             EXPECT_EQ(*s.holeRealScaleLevelModeDict->find("14"), 2);
             EXPECT_EQ(*s.holeRealScaleLevelModeDict->find("28"), 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the statics and the save are cleared by hand. The text
        // must be written after clearSave, which would wipe it, and before startGame, which reads
        // it.
        mgrGame::resetStatics();
        progress_test::clearSave();
        setSaved("mgrGame", c.text);
        startGame();
        c.check(mgrGame::currSaveInfo);
    }
}

// A swallow changes the progression many times a second: its text is made when the
// record is written (here: the app going to the background), not at each change nor at
// each frame's end.
TEST_F(ProgressRecord, ChangesReachTheRecordWhenTheRecordIsWritten) {
    startGame();
    // Writes out what start-up itself marked for saving, so that the text taken next is a settled
    // baseline.
    QKSDK::Tools::QKFrameSaver::flushRecordData();
    // Reads the record directly, because saved() would flush the pending change and hide the delay
    // this test is about.
    const std::string before = FileRecord::getData("mgrGame").value_or("");
    for (int i = 0; i < 5; ++i) mgrGame::addSumScore(2);
    runFrames(3);
    EXPECT_EQ(FileRecord::getData("mgrGame").value_or(""), before);
    engine().setApplicationPause(true);
    // Five additions of 2 arrive together in one write.
    EXPECT_EQ(mgrGame::SaveInfo::fromJson(FileRecord::getData("mgrGame").value_or("")).sumScore, 10);
}

TEST_F(ProgressRecord, UnreadableRecordIsKeptAsideBeforeItIsReplaced) {
    kestle::LogCapture log;
    // The closing brace is missing, so the text fails as a whole, although its first members look
    // complete.
    const std::string broken = R"({"stageId":44,"modeToStageIdDict":{"14":"70009"})";
    setSaved("mgrGame", broken);
    startGame();
    EXPECT_TRUE(log.contains("mgrGame.loadRecord error", kestle::LogLevel::Error));
    // An ordinary save after the failed load replaces the main record but must leave the copy
    // under the other key as it was.
    mgrGame::saveRecord();
    EXPECT_EQ(saved(mgrGame::UNREADABLE_SAVE_KEY), broken);
    EXPECT_NE(saved("mgrGame"), broken);
}

TEST_F(ProgressRecord, DamagedMemberKeepsTheRestAndTheOriginalText) {
    kestle::LogCapture log;
    // This text parses as JSON and has one member of the wrong type. The other members are loaded
    // and the log line is a warning, not an error, yet the full text is still kept aside, since
    // the next save would lose the bad value.
    const std::string text = R"({"stageId":2,"sumScore":"lots","modeToStageIdDict":{"14":"70009"}})";
    setSaved("mgrGame", text);
    startGame();
    EXPECT_TRUE(log.contains("sumScore", kestle::LogLevel::Warning));
    EXPECT_EQ(mgrGame::currSaveInfo.stageId, 2);
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToStageIdDict->find("14"), "70009");
    EXPECT_EQ(saved(mgrGame::UNREADABLE_SAVE_KEY), text);
}

TEST_F(ProgressRecord, CurrentStageByMode) {
    startGame();
    EXPECT_EQ(mgrGame::getCurrStageId(), 1); // no mode in use
    mgrGame::usingModeId = 7;
    // 7 x 5000 + 1, the first stage of the mode. The read has a side effect: it stores this id as
    // the entry of mode 7, as the next line checks.
    EXPECT_EQ(mgrGame::getCurrStageId(), 35001);
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToStageIdDict->find("7"), "35001");
    mgrGame::usingModeId = 0;
    // Mode 0 keeps its stage in stageId and gets no entry in the map by mode.
    mgrGame::currSaveInfo.stageId = 12;
    EXPECT_EQ(mgrGame::getCurrStageId(), 12);
    EXPECT_FALSE(mgrGame::currSaveInfo.modeToStageIdDict->contains("0"));
    // A stage id that cannot be read restarts the mode instead of failing every read.
    mgrGame::usingModeId = 9;
    mgrGame::currSaveInfo.modeToStageIdDict->set("9", "x1");
    EXPECT_EQ(mgrGame::getCurrStageId(), 45001);

    // The shown number is the position within the block of the mode, so 65005 shows 5. 65000 would
    // show 0 and is raised to 1.
    struct { int id, shown; } shown[] = {{65001, 1}, {65005, 5}, {65000, 1}, {65002, 2}};
    for (const auto& c : shown) EXPECT_EQ(mgrGame::getShowingStageId(c.id), c.shown) << c.id;
}

// The rows are out of order on purpose for the lookup. On the fixed date mode 4 has the open views
// 1, 2 and 3; view 2 opens that same day and already counts.
TEST_F(ProgressRecord, StageViewsCycleByModeAndOpenDate) {
    progress_test::loadConfig(R"({"stage_view_db": {
        "3": {"id": "3", "mode": 4, "openYear": 2020, "openMonth": 1, "openDay": 1},
        "1": {"id": "1", "mode": 4, "openYear": 2020, "openMonth": 1, "openDay": 1},
        "10": {"id": "10", "mode": 4, "openYear": 2026, "openMonth": 3, "openDay": 11},
        "2": {"id": "2", "mode": 4, "openYear": 2026, "openMonth": 3, "openDay": 10},
        "7": {"id": "7", "mode": 5, "openYear": 2020, "openMonth": 1, "openDay": 1}}})");
    startGame();
    EXPECT_FALSE(mgrGame::getStageViewDataByStageId(20001)); // no mode in use
    mgrGame::usingModeId = 4;
    // The position within the block of 5000 picks the view: 20004 is the fourth stage and wraps
    // round to "1", and 25001 is position 1 again. 20000 has position 0 and is treated as the
    // first.
    struct { int stageId; const char* view; } cases[] = {
        {20001, "1"}, {20002, "2"}, {20003, "3"}, {20004, "1"}, {20000, "1"}, {25001, "1"}};
    for (const auto& c : cases) {
        auto row = mgrGame::getStageViewDataByStageId(c.stageId);
        ASSERT_TRUE(row) << c.stageId;
        EXPECT_EQ(row->id, c.view) << c.stageId;
    }
    // The view opening tomorrow joins the cycle tomorrow.
    advance(24 * 3600);
    // The cycle is now 1, 2, 3, 10, so the fourth stage gets the new view. Sorted as text, "10"
    // would come second and this would return "3".
    EXPECT_EQ(mgrGame::getStageViewDataByStageId(20004)->id, "10");
    mgrGame::usingModeId = 6;
    // No row has mode 6, so the result is empty and callers have to check it.
    EXPECT_FALSE(mgrGame::getStageViewDataByStageId(30001));
}

TEST_F(ProgressRecord, ModeSwitchMovesWalletsAndSendsMessages) {
    startGame();
    MessageLog log({"MSG_GAME_MODE_CHANGED", "PLAYER_ITEM_MONEY_CHANGED"});
    mgrGame::setUsingModeId(0);
    mgrGame::addPlayerMoney(ItemMoney{5, "K"});
    mgrGame::setUsingModeId(14);
    // Mode 14 has a wallet of its own, which starts empty; the 5 "K" stay with mode 0 and are back
    // after the return.
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), ItemMoney{});
    mgrGame::addPlayerMoney(ItemMoney{10, ""});
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToPlayerItemMoneyDict->find("14"), (ItemMoney{10, ""}));
    mgrGame::setUsingModeId(0);
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), (ItemMoney{5, "K"}));
    EXPECT_TRUE(log.names.empty()); // delivered at the next pump
    QKEventDispatcher::Update();
    EXPECT_EQ(log.count("MSG_GAME_MODE_CHANGED"), 3u);
    // Three switches and two additions post one money message each.
    EXPECT_EQ(log.count("PLAYER_ITEM_MONEY_CHANGED"), 5u);
    // The first switch queues two messages, indexes 0 and 1, so index 2 is the addition that
    // followed.
    EXPECT_TRUE(std::any_cast<bool>(log.payloads[2])); // the first addition
    // The wallets persist.
    auto back = mgrGame::SaveInfo::fromJson(saved("mgrGame"));
    EXPECT_EQ(*back.modeToPlayerItemMoneyDict->find("0"), (ItemMoney{5, "K"}));
}

TEST_F(ProgressRecord, SameModeKeepsInStageLevelsButClearsBonuses) {
    startGame();
    mgrGame::setUsingModeId(3);
    mgrGame::upgradeHoleSpeedLevel(2);
    // A bonus held in a static, outside the saved levels. Choosing the same mode again clears it
    // but leaves the in-stage level alone.
    mgrGame::fishBossStagingAppendHoleScaleLevel = 2;
    mgrGame::setUsingModeId(3);
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 2);
    EXPECT_EQ(mgrGame::fishBossStagingAppendHoleScaleLevel, 0);
    // Going through another mode does reset the in-stage level of mode 3. The lasting level,
    // raised by the same upgrade call, stays at 2.
    mgrGame::setUsingModeId(4);
    mgrGame::setUsingModeId(3);
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
    EXPECT_EQ(mgrGame::getHoleSpeedLevel(), 2);
}

TEST_F(ProgressRecord, FinishAndResetStage) {
    // The bag has to run because the ticket, item "820", is checked and refilled there.
    startBagAndTimers();
    startGame();
    // Finishing stage -1 stores no stage for any mode.
    mgrGame::finishStage(-1);
    EXPECT_TRUE(mgrGame::currSaveInfo.modeToStageIdDict->empty());

    mgrGame::setUsingModeId(28);
    mgrGame::upgradeHoleScaleLevel(false, 1);
    mgrGame::setUsingModeId(1);
    mgrGame::upgradeHoleScaleLevel(false, 1);
    mgrGame::finishStage(5003);
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToStageIdDict->find("1"), "5004");
    // The finish was in mode 1, yet the in-stage level of mode 28 is 0 afterwards too. The lasting
    // level checked below is kept.
    EXPECT_EQ(*mgrGame::currSaveInfo.holeRealScaleLevelModeDict->find("28"), 0);
    EXPECT_EQ(*mgrGame::currSaveInfo.holeRealScaleLevelModeDict->find("1"), 0);
    EXPECT_EQ(*mgrGame::currSaveInfo.holeScaleLevelModeDict->find("1"), 1);

    // Versus mode re-arms its ticket when none is left, on a win and on a reset.
    mgrGame::setUsingModeId(13);
    // The bag starts with one ticket, so this empties the stack and gives the reset something to
    // refill.
    ASSERT_TRUE(bag->subItem("820", 1, -1));
    mgrGame::resetStage(65002, false);
    EXPECT_EQ(bag->getItemAmount("820"), 1);
    EXPECT_FALSE(mgrGame::currSaveInfo.modeToStageIdDict->contains("13"));
    mgrGame::finishStage(65002);
    // One ticket is still there, so the win does not add a second.
    EXPECT_EQ(bag->getItemAmount("820"), 1);
}

TEST_F(ProgressRecord, VersusMapAndSmallStoredValues) {
    startGame();
    mgrGame::setCurrDuiZhanStageIdByMapId(3);
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToStageIdDict->find("13"), "65003");
    // There is no view 65008 in the table, so the stage chosen before stays.
    mgrGame::setCurrDuiZhanStageIdByMapId(8);
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToStageIdDict->find("13"), "65003");

    mgrGame::addMainGameGotKeyCount(2);
    EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), 2);
    // 2 + 5 would be 7, but the count stops at 3.
    mgrGame::addMainGameGotKeyCount(5);
    EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), 3);
    mgrGame::cleanMainGameGotKey();
    EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), 0);

    // Attempts add up per stage id, 2 + 1 = 3, and an id that was never counted reads as 0.
    mgrGame::addStageAttemptCount(5003, 2);
    mgrGame::addStageAttemptCount(5003, 1);
    EXPECT_EQ(mgrGame::getStageAttemptCount(5003), 3);
    EXPECT_EQ(mgrGame::getStageAttemptCount(5004), 0);
    EXPECT_EQ(*mgrGame::SaveInfo::fromJson(saved("mgrGame")).stageAttemptDict->find("5003"), 3);

    mgrGame::markShowUpgradeTime();
    // The clock is fixed, so exact equality holds.
    EXPECT_EQ(mgrGame::lastShowUpgradeUiTime, now());
}

// Calls refreshTimer directly, one call per tick, so no frames or behaviour are needed. Reaching 0
// puts one "804" in the bag, which is why the bag is started first.
TEST_F(ProgressRecord, ChestCountdownRunsOnTheTickUnlessPaused) {
    startBagAndTimers();
    startGame();
    mgrGame::currSaveInfo.chest2OpenTime = 3;
    mgrGame::bPauseTimer = true;
    mgrGame::refreshTimer();
    EXPECT_EQ(mgrGame::currSaveInfo.chest2OpenTime, 3);
    mgrGame::bPauseTimer = false;
    for (int i = 0; i < 3; ++i) mgrGame::refreshTimer();
    EXPECT_EQ(mgrGame::currSaveInfo.chest2OpenTime, 0);
    EXPECT_EQ(bag->getItemAmount("804"), 1);
    // A chest whose item is ready does not count down.
    mgrGame::currSaveInfo.chest2OpenTime = 5;
    mgrGame::refreshTimer();
    EXPECT_EQ(mgrGame::currSaveInfo.chest2OpenTime, 5);
}

} // namespace

namespace {

using progress_test::ProgressFixture;

class ProgressBehaviour : public ProgressFixture {};

// Unlike the tests above, the record is loaded and ticked here by the component itself while
// frames run, not by direct calls.
TEST_F(ProgressBehaviour, StartLoadsTheRecordAndTicksEverySecondWhileAlive) {
    startBagAndTimers();
    // Written before the component exists, as its start reads the record.
    setSaved("mgrGame", R"({"stageId":2,"chest1OpenTime":2})");
    auto* main = kestle::GameObject::create("Main");
    main->addComponent<mgrGame>();
    // One frame is enough for the start to load the record.
    runFrames(1);
    EXPECT_EQ(mgrGame::currSaveInfo.stageId, 2);
    // Sixty frames bring one tick, which takes the chest from 2 to 1.
    runFrames(60);
    EXPECT_EQ(mgrGame::currSaveInfo.chest1OpenTime, 1);
    runFrames(60);
    EXPECT_EQ(mgrGame::currSaveInfo.chest1OpenTime, 0);
    EXPECT_EQ(bag->getItemAmount("803"), 1);
    EXPECT_EQ(mgrGame::SaveInfo::fromJson(saved("mgrGame")).chest1OpenTime, 0);

    // The tick ends with its behaviour.
    mgrGame::currSaveInfo.chest3OpenTime = 5;
    kestle::destroy(main);
    // Long enough for three more ticks. currSaveInfo is static and outlives the destroyed object,
    // so a tick still running would show as a value below 5.
    runFrames(180);
    EXPECT_EQ(mgrGame::currSaveInfo.chest3OpenTime, 5);
}

} // namespace
