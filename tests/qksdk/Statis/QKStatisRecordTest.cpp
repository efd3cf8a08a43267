// Records built from the callers' texts, level and online-time bookkeeping, the
// remote-configuration result and the queue's cap and restart. No upload happens here:
// the upload address is not an absolute URL, so batches stay queued.
#include "tests/qksdk/Statis/StatisTestEnv.h"

#include "qksdk/Statis/QKStatisEventId.h"
#include "qksdk/Tools/QKCacheStorage.h"
#include "qksdk/Tools/QKStorageManager.h"

using namespace statistest;
using QKSDK::Base::QKChannelInfo;
using QKSDK::Event::QKEvent;
using QKSDK::Event::QKSDKEventDispatcher;

namespace {

struct QKStatisRecord : StatisTest {
    void SetUp() override {
        StatisTest::SetUp();
        configure("no-upload", {{"n_sdk_common_online_time_report_looper_interval", 10}});
    }
    // Runs `s` seconds of frames on the fixed frame clock (the wall clock does not move).
    void runSeconds(float s) { frames(static_cast<int>(s * 60.0f) + 3); }
};

TEST_F(QKStatisRecord, StartGameRecordCarriesTheSdkValuesInOrder) {
    auto ch = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel);
    ch->osVersionMessage = "os14";
    ch->equipmentModel = "m1";
    ch->appName = "app";
    QKStatisManager::startWork();
    auto q = queued();
    ASSERT_EQ(q.size(), 1u);
    const Json want = {{"typeid", "1"},
                       {"updata",
                        {kT, U(), "", QKSDK::Tools::QKTools::DeviceUniqueIdentifier(), "", "hole", "777", "", "ch3",
                         "cv9", "os14", "gameStart", "", "2.0.0", "m1", "", "app", "", "", ""}}};
    EXPECT_EQ(q[0], want);
    EXPECT_EQ(QKStatisStorage::items()[0].rfind(R"({"typeid":"1","updata":[)", 0), 0u); // member order
}

TEST_F(QKStatisRecord, GameValuesAndSdkValuesInterleaveByType) {
    mgr();
    std::vector<Json> commonEvents;
    QKSDKEventDispatcher::getInstance().addEventListener(
        "/sdk/commonEventIdPost", 1, QKEvent::makeCallBack([&](QKEvent& e) { commonEvents.push_back(e.param()); }));

    const std::string u = U();
    struct Case { std::vector<std::string> data; bool byCode; std::string typeId; std::vector<std::string> updata; };
    const Case cases[] = {
        // the channel login event
        {{"commonEvent", QKSDK::Statis::QKStatisEventId::LOGIN_EVENT, "1", "cuid", "0"}, false, "7",
         {kT, u, "", "S_522", "1", "cuid", "cv9", "2.0.0", "ch3", "0"}},
        // ten values: CV and SV at 7 and 8, the rest after them, no channel id
        {{"advInfo", "a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}, false, "3",
         {kT, u, "", "a0", "a1", "a2", "a3", "cv9", "2.0.0", "a4", "a5", "a6", "a7", "a8", "a9"}},
        {{"coinChange", "c0", "c1", "c2", "c3"}, false, "5",
         {kT, u, "", "c0", "c1", "c2", "c3", "cv9", "2.0.0", "ch3"}},
        {{"videoPointEvent", "v0", "v1", "v2"}, false, "12", {kT, u, "", "v0", "v1", "cv9", "2.0.0", "ch3", "v2"}},
        {{"4", "x", "y"}, true, "4", {kT, u, "", "x", "y", "cv9", "2.0.0"}},
        {{"10", "i0", "i1", "i2"}, true, "10", {kT, u, "", "i0", "i1", "i2", "cv9", "2.0.0", "ch3"}},
    };
    for (const auto& c : cases) {
        const bool ok = c.byCode ? mgr().postTallisor(c.data) : mgr().postStatisTypeNameData(c.data);
        ASSERT_TRUE(ok) << c.data[0];
        EXPECT_EQ(last(), (Json{{"typeid", c.typeId}, {"updata", c.updata}})) << c.data[0];
    }
    ASSERT_EQ(commonEvents.size(), 1u);
    EXPECT_EQ(commonEvents[0], (Json{{"commonEventId", "S_522"}}));
}

TEST_F(QKStatisRecord, DataThatDoesNotFitIsRefusedAndNothingQueued) {
    mgr();
    const int before = QKStatisStorage::cacheNum();
    struct Case { std::vector<std::string> data; std::string warning; };
    const Case cases[] = {
        {{}, ""},
        {{"startGame", "x"}, ""},                      // produced by the manager only
        {{"nope", "x"}, ""},
        {{"payInfo", "a", "b", "c"}, "GAME上传占位出错"}, // four needed
        {{"levelComplete", "L9", "1", "", "", "", "", "", ""}, "该关卡并未开始"},
    };
    for (const auto& c : cases) {
        kestle::LogCapture log;
        EXPECT_FALSE(mgr().postStatisTypeNameData(c.data)) << (c.data.empty() ? "" : c.data[0]);
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.contains(c.warning, kestle::LogLevel::Warning)) << c.warning;
        }
    }
    EXPECT_FALSE(mgr().postTallisor({"13", "x"}));
    kestle::LogCapture log;
    EXPECT_FALSE(mgr().postTallisorWithType(static_cast<QKStatisReportType>(12), {"x"}));
    EXPECT_TRUE(log.contains("QKStatisReportType type错误", kestle::LogLevel::Warning));
    EXPECT_EQ(QKStatisStorage::cacheNum(), before);
}

TEST_F(QKStatisRecord, LevelDurationsAndStartBookkeeping) {
    mgr();
    auto complete = [](const std::string& level, const std::string& result) {
        return mgr().postStatisTypeNameData({"levelComplete", level, result, "", "", "", "", "", ""});
    };
    auto start = [](const std::string& level) { return mgr().postStatisTypeNameData({"levelStart", level, "", "1"}); };
    auto lastD = [] { return last()["updata"][11].get<std::string>(); };

    {
        kestle::LogCapture log;
        EXPECT_FALSE(mgr().postStatisTypeNameData({"levelStart"}));
        EXPECT_FALSE(mgr().postStatisTypeNameData({"levelComplete", "L1"}));
        EXPECT_EQ(log.count("没有关卡名"), 2u);
    }
    ASSERT_TRUE(start("L1"));
    EXPECT_EQ(last()["updata"], (Json{kT, U(), "", "L1", "", "cv9", "2.0.0", "ch3", "1"}));
    {
        kestle::LogCapture log;
        EXPECT_FALSE(start("L1"));
        EXPECT_TRUE(log.contains("该关卡已经开始", kestle::LogLevel::Warning));
    }

    // Result "2" reports and keeps the level started.
    kestle::Clock::advanceSeconds(30);
    ASSERT_TRUE(complete("L1", "2"));
    EXPECT_EQ(last()["typeid"], "9");
    EXPECT_EQ(last()["updata"].size(), 15u);
    EXPECT_EQ(lastD(), "30");
    EXPECT_FALSE(start("L1"));

    // Result "1" forgets the start even when the record itself is refused.
    {
        kestle::LogCapture log;
        EXPECT_FALSE(mgr().postStatisTypeNameData({"levelComplete", "L1", "1", "", "", ""}));
        EXPECT_TRUE(log.contains("GAME上传占位出错", kestle::LogLevel::Warning));
    }
    ASSERT_TRUE(start("L1"));

    // A long level reports its real duration, not 0.
    kestle::Clock::advanceSeconds(1500);
    ASSERT_TRUE(complete("L1", "1"));
    EXPECT_EQ(lastD(), "1500");

    // A clock set back gives 0.
    ASSERT_TRUE(start("L2"));
    kestle::Clock::advanceSeconds(-20);
    ASSERT_TRUE(complete("L2", "0"));
    EXPECT_EQ(lastD(), "0");
}

TEST_F(QKStatisRecord, OnlineTimeInTheForegroundAtPauseAndAfterResume) {
    mgr();
    auto onlineRecords = [] {
        std::vector<Json> out;
        for (auto& r : queued())
            if (r["typeid"] == "6") out.push_back(r["updata"]);
        return out;
    };
    kestle::Clock::advanceSeconds(10);
    runSeconds(10);
    auto online = onlineRecords();
    ASSERT_EQ(online.size(), 1u);
    EXPECT_EQ(online[0], (Json{"2026-01-02 03:04:15", U(), "", kT, "10", "cv9", "2.0.0"}));

    ASSERT_TRUE(mgr().postStatisTypeNameData({"levelStart", "L1", "", "1"}));

    // A foreground tick a whole day after the last report queues nothing ...
    kestle::Clock::advanceSeconds(86400);
    {
        kestle::LogCapture log;
        runSeconds(10);
        EXPECT_TRUE(log.contains("startTimeReportTimer:前台上报在线时长86400"));
    }
    EXPECT_EQ(onlineRecords().size(), 1u);

    // ... a pause does, and closes the started level as paused without forgetting it.
    QKSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGamePause");
    online = onlineRecords();
    ASSERT_EQ(online.size(), 2u);
    EXPECT_EQ(online[1][4], "86400");
    auto paused = last();
    EXPECT_EQ(paused["typeid"], "9");
    EXPECT_EQ(paused["updata"], (Json{"2026-01-03 03:04:15", U(), "", "L1", "pause", "", "", "", "", "", "1", "86400",
                                      "cv9", "2.0.0", "ch3"}));
    EXPECT_TRUE(mgr().levelStartMsgList.count("L1"));

    // In the background neither a second pause nor the tick reports.
    const int n = QKStatisStorage::cacheNum();
    QKSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGamePause");
    kestle::Clock::advanceSeconds(20);
    runSeconds(10);
    EXPECT_EQ(QKStatisStorage::cacheNum(), n);

    // Resume restarts the foreground stretch and the level clock.
    QKSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGameResume");
    kestle::Clock::advanceSeconds(7);
    ASSERT_TRUE(mgr().postStatisTypeNameData({"levelComplete", "L1", "1", "", "", "", "", "", ""}));
    EXPECT_EQ(last()["updata"][11], "7");
}

TEST_F(QKStatisRecord, RemoteConfigurationFailuresAreReportedFiveTimesPerMessage) {
    mgr(); // installs the seam the remote configuration reports through
    auto& report = QKSDK::Base::QKSdkHooks::reportCopResultWithFailMsg;
    ASSERT_TRUE(report);
    auto copRecords = [] {
        std::vector<Json> out;
        for (auto& r : queued())
            if (r["typeid"] == "4") out.push_back(r["updata"]);
        return out;
    };
    for (int i = 0; i < 6; ++i) report(std::nullopt, std::string("timeout"));
    EXPECT_EQ(copRecords().size(), 5u);
    report(std::string(""), std::string("refused"));
    auto cop = copRecords();
    ASSERT_EQ(cop.size(), 6u);
    EXPECT_EQ(cop.back(), (Json{kT, U(), "", "copRequest", "failed", "cv9", "2.0.0", "refused", ""}));

    // Texts are cut at 120 characters, not bytes (a cut inside a character would leave
    // invalid text); successes are always reported.
    std::string longMsg;
    for (int i = 0; i < 130; ++i) longMsg += "错";
    report(std::nullopt, longMsg);
    EXPECT_EQ(copRecords().back()[7], longMsg.substr(0, 120 * 3));
    const std::string body(200, 'b');
    for (int i = 0; i < 6; ++i) report(body, std::nullopt);
    cop = copRecords();
    EXPECT_EQ(cop.size(), 13u);
    EXPECT_EQ(cop.back()[4], "success");
    EXPECT_EQ(cop.back()[8], std::string(120, 'b'));
}

TEST_F(QKStatisRecord, JumpRecordOnlyForListedGames) {
    configure("no-upload", {{"s_sdk_jump_game_statis_game_indexes", "g1;g2"},
                            {"s_sdk_tallisor_server_jump_game_type_id", "21"}});
    mgr();
    const int before = QKStatisStorage::cacheNum();
    kestle::LogCapture log;
    mgr().ReportJumpGame("S_502", "demo", "777", "single", "g3_icon");
    EXPECT_TRUE(log.contains("ReportJumpGame 当前跳转的游戏数据上报没开,targetIconId:g3_icon"));
    EXPECT_EQ(QKStatisStorage::cacheNum(), before);
    mgr().ReportJumpGame("S_502", "demo", "777", "single", "g2_icon");
    EXPECT_EQ(last(), (Json{{"typeid", "21"}, {"updata", {"S_502", "demo", "777", "single", "g2_icon"}}}));
}

TEST_F(QKStatisRecord, QueueKeepsItsCapDroppingTheOldest) {
    configure("no-upload", {{QKStatisManager::QUEUE_CAP_KEY, 5}});
    mgr();
    kestle::LogCapture log;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(mgr().postStatisTypeNameData({"commonEvent", "e" + std::to_string(i), "", ""}));
    auto q = queued();
    ASSERT_EQ(q.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(q[i]["updata"][3], "e" + std::to_string(i + 3));
    EXPECT_TRUE(log.contains("oldest records", kestle::LogLevel::Warning));
}

TEST_F(QKStatisRecord, StoredQueueSurvivesARestartAndBadStoredTextStartsEmpty) {
    mgr();
    ASSERT_TRUE(mgr().postStatisTypeNameData({"commonEvent", "e1", "", ""}));
    const auto before = QKStatisStorage::items();
    frames(1); // written after the frame
    QKStatisManager::resetForTests();
    EXPECT_EQ(QKStatisStorage::items(), before);

    QKStatisManager::resetForTests();
    QKSDK::Tools::QKStorageManager::setStorage("QKStatis_Storage_Key", "[not json");
    EXPECT_EQ(QKStatisStorage::cacheNum(), 0);
    QKStatisStorage::saveItem("{}");
    frames(1);
    EXPECT_EQ(QKSDK::Tools::QKStorageManager::getStorage("QKStatis_Storage_Key"), R"(["{}"])");
    EXPECT_EQ(QKSDK::Tools::QKStorageManager::getStorage("QKStatis_Storage_Key_unreadable"), "[not json");
}

namespace {

// The built-in storage, counting the writes of the statistics queue.
class CountingStorage : public QKSDK::Tools::QKCacheStorage {
public:
    int writes = 0;
    void hook_setStorage(const std::string& key, const std::string& data) override {
        if (key == "QKStatis_Storage_Key") ++writes;
        QKCacheStorage::hook_setStorage(key, data);
    }
};

std::string storedQueue() { return QKSDK::Tools::QKStorageManager::getStorage("QKStatis_Storage_Key", ""); }

} // namespace

TEST_F(QKStatisRecord, QueueWritesAreCoalescedAndMadeOnPauseAndQuit) {
    ASSERT_FLOAT_EQ(QKStatisStorage::minWriteIntervalSeconds, 1.0f);
    auto counting = std::make_shared<CountingStorage>();
    QKSDK::Tools::QKStorageManager::storageDelegate(counting);
    QKStatisStorage::saveItems({"a"});
    QKStatisStorage::saveItem("b");
    QKStatisStorage::popItems(1);
    QKStatisStorage::saveItem("c");
    EXPECT_EQ(counting->writes, 0);
    EXPECT_TRUE(QKStatisStorage::hasPendingWrite());
    frames(1);
    EXPECT_EQ(counting->writes, 1); // four changes, one write after the frame, in the stored format
    EXPECT_EQ(storedQueue(), R"(["b","c"])");
    frames(90);
    EXPECT_EQ(counting->writes, 1); // nothing changed, nothing written

    // Taking or releasing a batch changes nothing stored; a commit does.
    EXPECT_EQ(QKStatisStorage::takeBatch(1), std::vector<std::string>{"b"});
    QKStatisStorage::releaseBatch();
    frames(1);
    EXPECT_EQ(counting->writes, 1);
    QKStatisStorage::takeBatch(1);
    QKStatisStorage::commitBatch();
    frames(1);
    EXPECT_EQ(counting->writes, 2);
    EXPECT_EQ(storedQueue(), R"(["c"])");

    // A change every frame for two seconds: about one write a second, none per frame,
    // and the last change follows within the interval.
    for (int i = 0; i < 120; ++i) {
        QKStatisStorage::saveItem("x");
        frames(1);
    }
    EXPECT_GE(counting->writes, 3);
    EXPECT_LE(counting->writes, 4);
    QKStatisStorage::popItems(120); // "c" and all "x" but the last
    frames(61);
    EXPECT_FALSE(QKStatisStorage::hasPendingWrite());
    EXPECT_EQ(storedQueue(), R"(["x"])");
    const int settled = counting->writes;

    // Going to the background writes at once, within the interval.
    QKStatisStorage::saveItem("d");
    engine->setApplicationPause(true);
    EXPECT_EQ(counting->writes, settled + 1);
    EXPECT_EQ(storedQueue(), R"(["x","d"])");
    engine->setApplicationPause(false);

    // Quitting (the engine shuts down) writes what is pending.
    QKStatisStorage::saveItem("e");
    engine.reset();
    EXPECT_EQ(counting->writes, settled + 2);
    EXPECT_EQ(storedQueue(), R"(["x","d","e"])");

    // Without an engine every change is written at once.
    QKStatisStorage::saveItem("f");
    EXPECT_EQ(counting->writes, settled + 3);
    EXPECT_FALSE(QKStatisStorage::hasPendingWrite());
    engine = std::make_unique<kestle::Engine>();
}

// A long queue is not rewritten for each change: the changes go to a journal, replayed at
// start over the stored text it continues.
TEST_F(QKStatisRecord, LongQueueAppendsItsChangesAndARestartReplaysThem) {
    QKStatisStorage::minWriteIntervalSeconds = 0;
    auto counting = std::make_shared<CountingStorage>();
    QKSDK::Tools::QKStorageManager::storageDelegate(counting);
    const std::string record(200, 'r');
    std::vector<std::string> expected(400, record); // about 80 KB stored
    QKStatisStorage::saveItems(expected);
    frames(1);
    EXPECT_EQ(counting->writes, 1);
    const std::string journal = QKSDK::Tools::QKTools::getCacheQKSDKPath("QKStatis_Storage_Key.journal");
    for (int i = 0; i < 5; ++i) {
        QKStatisStorage::saveItem("n" + std::to_string(i));
        QKStatisStorage::popItems(1);
        frames(1);
        expected.push_back("n" + std::to_string(i));
        expected.erase(expected.begin());
    }
    EXPECT_EQ(counting->writes, 1) << "appended, not rewritten";
    const std::string stored = storedQueue();
    QKStatisManager::resetForTests(); // a restart
    EXPECT_EQ(QKStatisStorage::items(), expected);

    // Journals a restart must not replay whole; the next write is then a whole one, so
    // nothing is appended after a damaged line.
    const std::string kept = *QKSDK::Tools::QKTools::ReadAllText(journal);
    struct Case {
        const char* what;
        std::string text;
        std::size_t replayed; // of the changes above
    };
    const Case cases[] = {
        {"torn last line", kept + "+\"half", 5},
        {"damaged line", kept.substr(0, kept.rfind('+')) + "\x01\n-1\n", 4},
        {"continues another stored text", "#0000000000000000" + kept.substr(17), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QKSDK::Tools::QKStorageManager::setStorage("QKStatis_Storage_Key", stored);
        QKSDK::Tools::QKTools::WriteAllText(journal, c.text);
        QKStatisManager::resetForTests();
        const auto items = QKStatisStorage::items();
        ASSERT_EQ(items.size(), 400u);
        EXPECT_EQ(items.back(), c.replayed ? "n" + std::to_string(c.replayed - 1) : record);
        const int before = counting->writes;
        QKStatisStorage::saveItem("next");
        frames(1);
        EXPECT_EQ(counting->writes, before + 1);
    }
}

// Cap and in-flight batch together: dropped in-flight records are not removed twice.
TEST_F(QKStatisRecord, CapDroppingPartOfTheBatchInFlight) {
    QKStatisStorage::setCap(5);
    QKStatisStorage::saveItems({"a", "b", "c", "d", "e"});
    EXPECT_EQ(QKStatisStorage::takeBatch(3), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(QKStatisStorage::takeBatch(3).empty()); // one batch at a time
    QKStatisStorage::saveItems({"f", "g"});
    EXPECT_EQ(QKStatisStorage::inFlightCount(), 1);
    QKStatisStorage::commitBatch();
    EXPECT_EQ(QKStatisStorage::items(), (std::vector<std::string>{"d", "e", "f", "g"}));
}

TEST_F(QKStatisRecord, SwitchOffAcceptsEventsAndQueuesNothing) {
    configure("no-upload", {{"i_sdk_tallisor_mode", 0}});
    kestle::LogCapture log;
    QKStatisManager::startWork();
    EXPECT_TRUE(log.contains("QKStatisManager startWork:False"));
    EXPECT_TRUE(mgr().postStatisTypeNameData({"commonEvent", "e1", "", ""}));
    EXPECT_TRUE(log.contains("QKStatisManager 未开启"));
    EXPECT_EQ(QKStatisStorage::cacheNum(), 0);
    EXPECT_FALSE(mgr().timer.has_value());
}

TEST(QKStatisMask, KeepsOnlyTheEnds) {
    EXPECT_EQ(QKStatisManager::maskId(""), "***");
    EXPECT_EQ(QKStatisManager::maskId("abc123"), "***");
    EXPECT_EQ(QKStatisManager::maskId("0f3a9c2e-77_demo"), "0f***mo");
}

} // namespace
