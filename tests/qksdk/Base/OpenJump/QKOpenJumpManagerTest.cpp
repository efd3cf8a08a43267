// Jumps to other games: the offered list and its seeded draw, the jump and its
// failures, the settlement on the return to the game, and the persisted record (its
// move from the older key, a restart in the middle of a jump, an unreadable record).
#include "tests/qksdk/Modules/QKModuleTestHost.h"
#include "tests/qksdk/Statis/StatisTestEnv.h"

#include "platform/kestle/Random.h"
#include "qksdk/Base/OpenJump/QKOpenJumpManager.h"

#include <set>
#include <stdexcept>

using QKSDK::Base::OpenJump::QKOpenJumpAction;
using QKSDK::Base::OpenJump::QKOpenJumpManager;
using QKSDK::Tools::QKStorageManager;
using Json = nlohmann::ordered_json;

namespace {

// These names go to the manager's constructor, and the tests write the configuration and the
// stored record under the same ones.
const std::string kList = "o_test_jump_list";
const std::string kRecord = "test_jump_record";
const std::string kOldRecord = "test_jump_record_v7";
// In milliseconds. The time away must be longer than this, so the tests use 31 seconds for a jump
// that counts.
constexpr int64_t kRewardTime = 30000;

// The channel's jump: answers at once as told, or keeps the callbacks for later.
struct FakeJump : QKOpenJumpAction {
    enum class Mode { Succeed, Fail, Defer, Throw } mode = Mode::Succeed;
    struct Call { std::string gameId, type, path; };
    std::vector<Call> calls;
    Success success;
    Fail fail;
    void DoJump(const std::string& gameId, const std::string& type, const std::string& path, Success s,
                Fail f) override {
        // Noted before the mode is looked at, so jumps that fail or throw are recorded too.
        calls.push_back({gameId, type, path});
        switch (mode) {
        case Mode::Succeed: s(); break;
        case Mode::Fail: f("user cancelled"); break;
        // Kept outside the manager, so a test can call them more than once, or after the manager
        // is gone.
        case Mode::Defer: success = std::move(s), fail = std::move(f); break;
        // Neither callback runs in this mode; the manager has to turn the exception into a failed
        // jump by itself.
        case Mode::Throw: throw std::runtime_error("channel crashed");
        }
    }
};

// Ten games "g0".."g9", each with three icon variants, plus one without pictures.
Json tenGames() {
    Json list = Json::array();
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        // Game i pays i + 1 of item "1001", so the amount in a reply tells which game was settled:
        // 3 means g2.
        list.push_back({{"index", "g" + n},
                        {"urls", {"a" + n + ".png", "b" + n + ".png", "c" + n + ".png"}},
                        {"appName", "Game " + n},
                        {"desc", "desc " + n},
                        {"rewards", {{{"id", "1001"}, {"num", i + 1}}}},
                        {"id", "app" + n},
                        {"path", "/start?from=hole"}});
    }
    // It has no "urls" key at all, which is what keeps it out of the offer; an entry with an empty
    // "urls" array is still offered.
    list.push_back({{"index", "hidden"}, {"id", "appH"}, {"rewards", {{{"id", "7"}}}}});
    return list;
}

// Tests talk to the manager as the game does: a command goes onto the event bus and the reply is
// read from the recording host. The manager is not started in SetUp, so a test can first change
// the configuration or the stored record and then call start().
struct OpenJumpTest : statistest::StatisTest {
    std::shared_ptr<sdktest::RecordingHost> host = std::make_shared<sdktest::RecordingHost>();
    std::shared_ptr<FakeJump> action = std::make_shared<FakeJump>();
    std::unique_ptr<QKOpenJumpManager> jumps;

    void SetUp() override {
        StatisTest::SetUp();
        kestle::Random::seed(12345);
        QKSDK::Base::QKModuleHost::setCurrent(host);
        // Set again for each test, since one of them turns it off.
        QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel)->isSupportJumpList = true;
        setup(tenGames());
    }
    void TearDown() override {
        // The manager goes first, while the host and the base fixture it works with are still in
        // place.
        jumps.reset();
        QKSDK::Base::QKModuleHost::setCurrent(nullptr);
        StatisTest::TearDown();
    }
    // The SDK configuration: statistics on for every listed game, the jump list, and `extra`.
    void setup(const Json& list, const Json& extra = Json::object()) {
        Json c = {{kList, list},
                  {"s_sdk_jump_game_statis_game_indexes", "g0;g1;g2;g3;g4;g5;g6;g7;g8;g9;hidden;nowhere"},
                  {"s_sdk_tallisor_server_jump_game_type_id", "21"}};
        // Keys in extra replace the ones set above.
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        configure("no-upload", c);
        // Drops the configuration held so far, so that the values just written are the ones read
        // next.
        QKSDK::Base::QKConfig::ResetInstanceForTests();
    }
    // A new manager, as after a restart of the app (the storage singleton too).
    void start(int rewardType = 0, bool withAction = true) {
        // Must come before the new manager is built. The assignment below would construct the new
        // one while the old one still listens, and both could then answer a command. Resetting the
        // storage as well makes the new manager depend on what was really persisted.
        jumps.reset();
        QKStorageManager::ResetInstanceForTests();
        jumps = std::make_unique<QKOpenJumpManager>(kList, kRecord, "testchannel", kRewardTime, rewardType,
                                                    withAction ? action : nullptr, kOldRecord);
        mgr(); // statistics started
    }

    // The result tells whether a listener took the event; the last test uses it to see that the
    // manager has left the bus.
    static bool send(const std::string& cmd, const Json& data = Json::object()) {
        return QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent(cmd, data);
    }
    // Sends one command and returns the one reply it got.
    Json ask(const std::string& cmd, const Json& data, const std::string& replyPath) {
        // Cleared first, so that only replies to this command are counted. With any number other
        // than one the test fails and an empty value is returned, which avoids indexing an empty
        // list.
        host->replies.clear();
        send(cmd, data);
        EXPECT_EQ(host->replies.size(), 1u) << cmd;
        if (host->replies.size() != 1) return {};
        EXPECT_EQ(host->replies[0].path, replyPath);
        return host->replies[0].data;
    }
    Json openJump(const Json& data) { return ask("/c/openJump", data, "/c/openJumpResult"); }
    Json jump(const std::string& game, const std::string& type = "reward") {
        return ask("/c/jumpOtherGame", {{"gameIndex", game}, {"type", type}, {"userData", "ud-1"}},
                   "/c/jumpOtherGameResult");
    }
    // The return to the game; the reward reply, or null when there was none.
    Json resume() {
        // No reply is a normal outcome here, as when no jump is pending, so it is returned as null
        // and left to the caller to judge. More than one reply is a failure.
        host->replies.clear();
        send("/sdk/onGameResume");
        EXPECT_LE(host->replies.size(), 1u);
        if (host->replies.empty()) return nullptr;
        EXPECT_EQ(host->replies[0].path, "/c/jumpOtherGameRewardResult");
        return host->replies[0].data;
    }
    // Reads the storage and not the manager's memory, so it shows what a restart would find. A
    // missing record reads as an empty object.
    static Json storedRecord() { return Json::parse(QKStorageManager::getStorage(kRecord, "{}")); }
    static std::vector<std::string> indexes(const Json& reply) {
        std::vector<std::string> out;
        for (const auto& e : reply["jumpInfo"]) out.push_back(e["index"]);
        return out;
    }
    // Takes out as many entries as the queue holds, so that later checks see only what follows.
    static void clearStatistics() { statistest::QKStatisStorage::popItems(statistest::QKStatisStorage::cacheNum()); }
    // Event ids of the queued jump statistics, oldest first.
    static std::vector<std::string> jumpStatistics() {
        std::vector<std::string> out;
        // "21" is the type id given in setup(). The first value is the event and the fifth the
        // game, which gives entries such as "jump:g1_0".
        for (const auto& r : queued())
            if (r["typeid"] == "21") out.push_back(r["updata"][0].get<std::string>() + ":" + r["updata"][4].get<std::string>());
        return out;
    }
};

// With a length of 3 only g0, g1 and g2 can be drawn, and the requested count of 5 is ignored for
// this type. Sixty seeds are enough to meet all three.
TEST_F(OpenJumpTest, SingleDrawIsOneOfTheLeadingEntriesAndReplaysForASeed) {
    setup(tenGames(), {{"i_sdk_jump_single_random_length", 3}});
    start();
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        kestle::Random::seed(seed);
        const Json r = openJump({{"type", "single"}, {"count", 5}, {"userData", "u"}});
        ASSERT_EQ(r["jumpInfo"].size(), 1u);
        EXPECT_EQ(r["count"], 1);
        const std::string drawn = r["jumpInfo"][0]["index"];
        EXPECT_TRUE(drawn == "g0" || drawn == "g1" || drawn == "g2") << drawn;
        seen.insert(drawn);
        // The same seed must give the same game, so the draw may depend on nothing but the
        // engine's random source.
        kestle::Random::seed(seed);
        EXPECT_EQ(openJump({{"type", "single"}})["jumpInfo"][0]["index"], drawn);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// A count of 4 gives four different games, still in the order of the list. A count of 0, a missing
// one, or 25 gives all ten games that have pictures; the last request also leaves out the type and
// is handled the same way.
TEST_F(OpenJumpTest, CountedDrawsNeverRepeatAndKeepListOrder) {
    start();
    struct Case { const char* name; Json request; size_t expected; };
    const Case cases[] = {
        {"count 4", {{"type", "list"}, {"count", 4}}, 4},
        {"count 0: all", {{"type", "list"}, {"count", 0}}, 10},
        {"count missing: all", {{"type", "list"}}, 10},
        {"count over the list: all", {{"count", 25}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            kestle::Random::seed(seed);
            const Json r = openJump(c.request);
            EXPECT_EQ(r["code"], 1);
            EXPECT_EQ(r["msg"], "获取成功");
            EXPECT_EQ(r["count"], c.expected);
            const auto got = indexes(r);
            ASSERT_EQ(got.size(), c.expected);
            EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), got.size()); // no repeats
            EXPECT_TRUE(std::is_sorted(got.begin(), got.end())) << r["jumpInfo"].dump(); // "g0" < ... < "g9"
            EXPECT_EQ(std::count(got.begin(), got.end(), "hidden"), 0); // no pictures, never offered
        }
    }
}

TEST_F(OpenJumpTest, OfferedEntriesCarryTheirFieldsAndDefaults) {
    const Json games = tenGames();
    // Of these three entries two are offered. The second has an empty "urls" array and passes with
    // an empty url and defaults for its other fields; the third has no "urls" and is left out,
    // hence the count of 2.
    setup(Json::array({games[0], {{"urls", Json::array()}}, games[10]}));
    start();
    const Json r = openJump({{"count", 0}, {"type", "list"}, {"userData", " keep "}});
    // Compared as text, so the order of the fields counts too. The user data comes back without
    // its blanks.
    EXPECT_EQ(r.dump(), Json({{"code", 1},
                              {"msg", "获取成功"},
                              {"jumpInfo",
                               {{{"index", "g0"}, {"url", "a0.png"}, {"rewards", {{{"id", "1001"}, {"num", 1}}}},
                                 {"bReceived", false}, {"desc", "desc 0"}, {"appName", "Game 0"}},
                                {{"index", ""}, {"url", ""}, {"rewards", Json::array()}, {"bReceived", false},
                                 {"desc", ""}, {"appName", ""}}}},
                              {"type", "list"},
                              {"count", 2},
                              {"userData", "keep"}})
                            .dump());
    // The entry without an index is reported as "_0", a game no statistics list can name.
    EXPECT_EQ(jumpStatistics(), (std::vector<std::string>{"openJump:g0_0"}));
}

// The refusal carries only a code and a message; there is no jumpInfo, count or user data to read
// from it.
TEST_F(OpenJumpTest, ChannelWithoutJumpListsSaysSo) {
    QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel)->isSupportJumpList = false;
    start();
    EXPECT_EQ(openJump({{"count", 3}}), (Json{{"code", 0}, {"msg", "isSupportJumpList=false"}}));
}

TEST_F(OpenJumpTest, IconVariantIsDrawnOnceAndUsedOnlyInResourceMode) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // Wiped for each seed, because a variant found in the record is kept and not drawn again.
        QKStorageManager::setStorage(kRecord, "{}");
        // Seeded right before start(), since the variant is drawn while the manager starts.
        kestle::Random::seed(seed);
        start();
        seen.insert(jumps->jumpResourceIndex());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

    // In resource mode the stored index 2 picks the third url, "c0.png". With the mode off the
    // index stays in the record but the first url, "a0.png", is sent.
    setup(tenGames(), {{"i_sdk_jump_game_resource_mode", 1}});
    QKStorageManager::setStorage(kRecord, R"({"jumpResourceIndex":2})");
    start();
    EXPECT_EQ(jumps->jumpResourceIndex(), 2); // a chosen variant stays
    EXPECT_EQ(openJump({{"count", 0}})["jumpInfo"][0]["url"], "c0.png");
    // The running manager follows the new configuration without a restart.
    setup(tenGames());
    EXPECT_EQ(openJump({{"count", 0}})["jumpInfo"][0]["url"], "a0.png");
}

// -1 means that no variant has been drawn. Without a list there is nothing to draw from, so the
// draw has to wait, and a request in the meantime gets an empty offer instead of an error.
TEST_F(OpenJumpTest, VariantWaitsForTheJumpList) {
    setup(nullptr);
    start();
    EXPECT_EQ(jumps->jumpResourceIndex(), -1);
    EXPECT_EQ(openJump({{"count", 3}})["jumpInfo"], Json::array());
    // An entry with no pictures still lets the variant be settled, as 0.
    setup(Json::array({{{"index", "g0"}, {"urls", Json::array()}}}));
    jumps->InitUserJumpGameInfo();
    EXPECT_EQ(jumps->jumpResourceIndex(), 0);
}

// Each way to fail gives one reply with code 0 and the user data, and a "jumpFail" after the
// "jump" in the statistics. No pending jump may be left, or the next return to the game would
// settle a jump that never took place.
TEST_F(OpenJumpTest, JumpFailuresEchoUserDataAndReportJumpFail) {
    Json list = tenGames();
    // g3 stays in the list but has no id to hand to the channel, and so counts as not found.
    list[3].erase("id");
    setup(list);
    struct Case { const char* name; std::string game; bool withAction; FakeJump::Mode mode; std::string msg; };
    const Case cases[] = {
        {"unknown game", "nowhere", true, FakeJump::Mode::Succeed, "目标游戏未找到"},
        {"game without id", "g3", true, FakeJump::Mode::Succeed, "目标游戏未找到"},
        {"no channel jump", "g1", false, FakeJump::Mode::Succeed, "渠道模块未支持"},
        {"channel jump fails", "g1", true, FakeJump::Mode::Fail, "跳转其他游戏失败"},
        {"channel jump throws", "g1", true, FakeJump::Mode::Throw, "跳转其他游戏失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        action->mode = c.mode;
        // A new manager for each row, because the channel's jump is handed over in the
        // constructor.
        start(0, c.withAction);
        clearStatistics();
        EXPECT_EQ(jump(c.game), (Json{{"code", 0}, {"msg", c.msg}, {"userData", "ud-1"}}));
        EXPECT_EQ(jumpStatistics(), (std::vector<std::string>{"jump:" + c.game + "_0", "jumpFail:" + c.game + "_0"}));
        EXPECT_FALSE(jumps->lastJumpRecord());
    }
}

TEST_F(OpenJumpTest, JumpStopsTheCommandAndHandsTheEntryToTheChannel) {
    start();
    int laterListener = 0;
    // Registered after the manager on the same command. It must hear nothing, because the manager
    // stops the event once it has taken it.
    QKSDK::Event::QKSDKEventDispatcher::getInstance().addEventListener(
        "/c/jumpOtherGame", 1, QKSDK::Event::QKEvent::makeCallBack([&](QKSDK::Event::QKEvent&) { ++laterListener; }));
    EXPECT_EQ(jump("g4"), (Json{{"code", 1}, {"msg", "跳转其他游戏成功"}, {"userData", "ud-1"}}));
    EXPECT_EQ(laterListener, 0);
    ASSERT_EQ(action->calls.size(), 1u);
    EXPECT_EQ(action->calls[0].gameId, "app4");
    EXPECT_EQ(action->calls[0].type, "reward");
    EXPECT_EQ(action->calls[0].path, "/start?from=hole");
    // The rewards are stored with the jump, beside its time in milliseconds and its type, so they
    // are there for the settlement even after a restart.
    EXPECT_EQ(storedRecord()["lastJumpRecord"],
              (Json{{"gameIndex", "g4"}, {"jumpTime", 1767323045000}, {"type", "reward"},
                    {"rewards", {{{"id", "1001"}, {"num", 5}}}}}));
}

// The first return pays and sets the flag for g2. The second jump is long enough as well, but the
// flag turns it into code 0, with the rewards still listed. Either outcome clears the pending
// jump.
TEST_F(OpenJumpTest, RewardIsPaidOncePerGame) {
    start();
    EXPECT_EQ(jump("g2")["code"], 1);
    kestle::Clock::advanceSeconds(31);
    EXPECT_EQ(resume(), (Json{{"code", 1}, {"msg", "跳转其他游戏成功，并达到发奖条件"}, {"rewards", {{{"id", "1001"}, {"num", 3}}}}}));
    EXPECT_EQ(jumps->jumpGameReceivedFlags(), (Json{{"g2", true}}));
    // A count of 0 keeps the order of the list, so position 2 is g2.
    EXPECT_EQ(openJump({{"count", 0}})["jumpInfo"][2]["bReceived"], true);

    jump("g2");
    kestle::Clock::advanceSeconds(31);
    EXPECT_EQ(resume(), (Json{{"code", 0}, {"msg", "该游戏已经发过奖"}, {"rewards", {{{"id", "1001"}, {"num", 3}}}}}));
    EXPECT_EQ(resume(), nullptr); // settled: a second return does nothing

    jump("g5"); // another game still pays
    kestle::Clock::advanceSeconds(31);
    EXPECT_EQ(resume()["code"], 1);
}

// With reward type 1 an earlier payment does not block the next one. Each round needs its own
// jump, as the settlement clears the pending one.
TEST_F(OpenJumpTest, RewardTypeOnePaysEveryCountedJump) {
    start(1);
    for (int i = 0; i < 2; ++i) {
        jump("g2");
        kestle::Clock::advanceSeconds(31);
        EXPECT_EQ(resume()["code"], 1);
    }
}

// Exactly 30 seconds is not enough, and a clock set back gives a negative time away, which never
// counts. The jump is settled as failed in each case and does not wait for a later return.
TEST_F(OpenJumpTest, EarlyOrBackwardsReturnPaysNothing) {
    struct Case { const char* name; double awaySeconds; };
    const Case cases[] = {{"too soon", 10}, {"exactly the reward time", 30}, {"clock set back", -3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        clearStatistics();
        jump("g1");
        kestle::Clock::advanceSeconds(c.awaySeconds);
        EXPECT_EQ(resume(), (Json{{"code", 0}, {"msg", "跳转其他游戏失败"}, {"rewards", {{{"id", "1001"}, {"num", 2}}}}}));
        EXPECT_EQ(jumpStatistics(), (std::vector<std::string>{"jump:g1_0", "jumpFail:g1_0"}));
        // No flag is set, so a later, longer jump to the same game can still pay.
        EXPECT_EQ(jumps->jumpGameReceivedFlags(), Json::object());
        EXPECT_FALSE(jumps->lastJumpRecord());
    }
}

// A jump counts when now minus jumpTime is above the reward time and not negative. For 100000 and
// 60000 the difference is 40000, above 30000; for 70000 it is exactly 30000 and fails. With 100001
// it is -1, which is above -5 but still refused as negative. For INT64_MIN the difference does not
// fit into an int64_t, and the answer must be no.
TEST_F(OpenJumpTest, JumpCountsRule) {
    struct Case { int64_t now, jumpTime, rewardTime; bool counts; };
    const Case cases[] = {
        {100000, 60000, 30000, true},      {100000, 70000, 30000, false}, // strictly longer
        {100000, 90000, 30000, false},     {100000, 100000, 0, false},
        {100000, 100001, -5, false},       // the wall clock went back
        {100000, 0, 30000, true},          // no jump time: as old as the epoch
        {100000, INT64_MIN, -1, false},    // no clock gives that
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKOpenJumpManager::JumpCounts(c.now, c.jumpTime, c.rewardTime), c.counts)
            << c.now << " " << c.jumpTime << " " << c.rewardTime;
}

// Only the "reward" type is answered on the return. Other types are still counted as "jumpSuccess"
// and cleared, in memory and in the storage, where an empty object takes the place of the jump.
TEST_F(OpenJumpTest, OtherJumpTypesSettleWithoutAReply) {
    start();
    jump("g6", "list");
    kestle::Clock::advanceSeconds(31);
    EXPECT_EQ(resume(), nullptr);
    EXPECT_EQ(jumpStatistics(), (std::vector<std::string>{"jump:g6_0", "jumpSuccess:g6_0"}));
    EXPECT_FALSE(jumps->lastJumpRecord());
    EXPECT_EQ(storedRecord()["lastJumpRecord"], Json::object());
}

// The pending jump is written when it is made, so a new manager finds it and pays on the first
// return.
TEST_F(OpenJumpTest, PendingJumpIsSettledAfterARestart) {
    start();
    jump("g7");
    kestle::Clock::advanceSeconds(120); // the app was stopped while the other game ran
    start();
    ASSERT_TRUE(jumps->lastJumpRecord());
    EXPECT_EQ(resume()["code"], 1);
    // A second restart shows that the settlement was stored too: the jump is gone while the flag
    // for g7 remains and blocks another payment.
    start();
    EXPECT_FALSE(jumps->lastJumpRecord());
    EXPECT_EQ(resume(), nullptr); // nothing pending: only logged
    EXPECT_EQ(jumps->jumpGameReceivedFlags(), (Json{{"g7", true}}));
    jump("g7");
    kestle::Clock::advanceSeconds(120);
    EXPECT_EQ(resume()["msg"], "该游戏已经发过奖");
}

// The order matters for an app that stops in between. Were the reply sent first, the next start
// could find the jump still pending and the game not yet marked, and would pay it again.
TEST_F(OpenJumpTest, RecordIsSavedBeforeTheGameHearsOfTheReward) {
    // A host that looks at the stored record at the moment the reply leaves.
    struct PeekingHost : QKSDK::Base::QKModuleHost {
        std::vector<Json> recordAtReply;
        void SendMsgToGame(const std::string&, const Json&, bool) override {
            recordAtReply.push_back(Json::parse(QKStorageManager::getStorage(kRecord, "{}")));
        }
    };
    auto peek = std::make_shared<PeekingHost>();
    QKSDK::Base::QKModuleHost::setCurrent(peek);
    start();
    send("/c/jumpOtherGame", {{"gameIndex", "g8"}, {"type", "reward"}});
    kestle::Clock::advanceSeconds(31);
    send("/sdk/onGameResume");
    ASSERT_EQ(peek->recordAtReply.size(), 2u);
    // The first reply answers the jump itself, and the pending jump is already stored at that
    // moment.
    EXPECT_EQ(peek->recordAtReply[0]["lastJumpRecord"]["gameIndex"], "g8");
    EXPECT_EQ(peek->recordAtReply[1]["lastJumpRecord"], Json::object());
    EXPECT_EQ(peek->recordAtReply[1]["jumpGameReceivedFlags"], (Json{{"g8", true}}));
}

// While the older key holds a record, it wins over one already under the new key: the text is
// copied unchanged, so variant 1 replaces the 0, and the older key is emptied.
TEST_F(OpenJumpTest, RecordMovesOnceFromItsOlderKey) {
    const std::string old = R"({"jumpResourceIndex":1,"lastJumpRecord":{},"jumpGameReceivedFlags":{"g3":true}})";
    QKStorageManager::setStorage(kOldRecord, old);
    QKStorageManager::setStorage(kRecord, R"({"jumpResourceIndex":0})");
    start();
    EXPECT_EQ(QKStorageManager::getStorage(kRecord, ""), old);
    EXPECT_EQ(QKStorageManager::getStorage(kOldRecord, ""), "");
    EXPECT_EQ(jumps->jumpResourceIndex(), 1);
    EXPECT_EQ(jumps->jumpGameReceivedFlags(), (Json{{"g3", true}}));
    EXPECT_FALSE(jumps->lastJumpRecord());

    jump("g3"); // the record now lives under the new key only
    // Were the older text still there, this start would copy it again and lose the jump just made.
    start();
    EXPECT_EQ(jumps->jumpGameReceivedFlags(), (Json{{"g3", true}}));
    EXPECT_TRUE(jumps->lastJumpRecord());
}

TEST_F(OpenJumpTest, UnreadableRecordStartsEmptyAndIsKeptAside) {
    // A record cut off in the middle. Its raw text is kept under a key of its own, since the fresh
    // record is going to take its place.
    QKStorageManager::setStorage(kRecord, "{\"jumpResourceIndex\":");
    // Created before start(), because the record is read and the error logged during it.
    kestle::LogCapture cap;
    start();
    EXPECT_TRUE(cap.contains("LoadRecord:", kestle::LogLevel::Error));
    EXPECT_EQ(QKStorageManager::getStorage(kRecord + "_unreadable", ""), "{\"jumpResourceIndex\":");
    EXPECT_FALSE(jumps->lastJumpRecord());
    EXPECT_EQ(jumps->jumpGameReceivedFlags(), Json::object());
    EXPECT_GE(jumps->jumpResourceIndex(), 0); // drawn afresh
}

// With the answer deferred, the command gets no reply until the channel calls back. The first
// callback decides the jump; the later failure and the repeated success change nothing.
TEST_F(OpenJumpTest, ChannelAnswersCountOnceAndNotAfterTheManager) {
    action->mode = FakeJump::Mode::Defer;
    start();
    host->replies.clear();
    send("/c/jumpOtherGame", {{"gameIndex", "g1"}, {"type", "reward"}, {"userData", "u"}});
    EXPECT_TRUE(host->replies.empty());
    action->success();
    action->fail("late");
    action->success();
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].data["code"], 1);

    send("/c/jumpOtherGame", {{"gameIndex", "g2"}, {"type", "reward"}, {"userData", "u"}});
    // Ends the manager with a jump still open. The fixture shares the channel's jump, so its
    // callbacks outlive the manager and must do nothing when called now.
    jumps.reset();
    action->success();
    EXPECT_EQ(host->replies.size(), 1u);
    EXPECT_FALSE(send("/c/openJump")); // the manager left the bus
}

} // namespace
