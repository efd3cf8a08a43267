// The game against the demo channel, as the desktop build runs it: the game's services
// -> SdkBridge -> QKSdkMiddleware -> the native bridge -> QKSdkManager -> QKModuleDemo,
// and each reply back the same way to the game's parser. One row per channel command
// the game sends; the dialogs of the debug ad road are pressed through QKUiDriver.
#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"
#include "tests/services/channel/GameServicesReset.h"

#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/GameObject.h"
#include "services/channel/ItemInfo.h"
#include "progress/mItem.h"
#include "progress/video/mgrVideoRecorder.h"
#include "qksdk/Modules/QKModuleDemo.h"
#include "qksdk/Statis/QKStatisStorage.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/UI/QKUiDriver.h"
#include "qksdk/UI/QKUiManager.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;
using QKSDK::UI::QKUiDriver;

// SetUp prepares the tables, clock and screen but does not start the SDK, so a test can choose its
// configuration first. Most call startGame, with extra settings if needed; the built-in
// configuration test does the start-up steps itself.
class DemoChannelEndToEnd : public sdktest::ManagerTest {
public: // the rows of the table read these through a reference
    using ManagerTest::replies;
    using ManagerTest::repliesTo;
    // Never cleared between rows, unlike the lists below, so noChannelFaults judges the whole run
    // including start-up.
    kestle::LogCapture logs;
    std::vector<std::string> messages; // game bus messages seen, in order
    std::vector<std::string> toasts;
    // Filled by each successful redeem and not emptied by startGame or the row loop; the redeem
    // row therefore expects exactly one entry.
    std::vector<std::vector<ItemInfo>> redeemed;

    void SetUp() override {
        ManagerTest::SetUp();
        resetGame();
        // With the clock fixed, time in the recording rows moves only by Clock::advance, which
        // makes the limit between 2999 and 3000 ms exact.
        kestle::Clock::setFixedUnixSeconds(1772445600);
        kestle::Screen::setSize(1080, 1920);
        QKSDK::UI::QKUiManager::Reset();
        // Item 2 starts at 0, so its amount after the redeem is the granted count itself. The
        // ad_video entry is what dispatchAdv and closeAdv refer to.
        auto cfg = CfgLoader::decode(R"({
          "item_db": {"1": {"id": "1", "initCount": 10}, "2": {"id": "2", "initCount": 0}},
          "adv_db": {"ad_video": {"advName": "ad_video", "advId": "unit_video", "advType": "video",
                                  "defaultRate": 100, "tag": "video_tag"}}})");
        ASSERT_TRUE(cfg.tables);
        db::_allDbs = cfg.tables;
    }
    void TearDown() override {
        QKSDK::UI::QKUiManager::Reset();
        // The engine goes before the service statics are reset, and the base fixture, set up
        // first, is torn down last.
        engine.reset();
        resetGame();
        kestle::Clock::useSystem();
        kestle::Screen::reset();
        ManagerTest::TearDown();
    }
    static void resetGame() { channel_test::resetGameServices(); }

    // Starts the game's side and the SDK with the demo channel, up to the handshake.
    void startGame(const Json& extra = Json::object()) {
        configure("QKModuleDemo", extra);
        SdkBridge::init();
        // An ASSERT in a helper returns from the helper only: the calling test goes on, already
        // marked as failed.
        ASSERT_TRUE(SdkBridge::isAllowStartGame());
        // Every reply is recorded on its way to the game's parser.
        QKSDK::Reflecter::QKSdkMiddleware::respone([this](const std::string& s) {
            replies.push_back(s);
            // The reply is recorded even when no SdkBridge exists to read it. Passing it on here
            // is what lets the game act on it, so the recording must not replace this call.
            if (SdkBridge::Inst) SdkBridge::Inst->cs2kestle(s);
        });
        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mgrSdk>();
        main->addComponent<mItem>();
        main->addComponent<mgrAdv>();
        frames(1);
        // Each listener notes just the name of its message, which keeps the order visible across
        // different messages. They capture this; TearDown resets the dispatcher while the fixture
        // is still alive.
        for (const char* n : {"ADV_SHOW_SUC", "ADV_SHOW_FAIL", "SDK_INSTALL_SHORTCUT_SUC", "SDK_GET_SHORTCUT_STATE_SUC",
                              "SDK_SHARE_SUC", "SDK_VIDEO_SHARE_SUC", "SDK_VIDEO_SHARE_FAIL",
                              "MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED"})
            QKEventDispatcher::RegisterCommonEvent(n, [this, n](const std::any&) { messages.push_back(n); });
        QKEventDispatcher::RegisterCommonEvent("UI_SHOW_TIP", [this](const std::any& d) {
            toasts.push_back(std::any_cast<std::string>(d));
        });
        // Kept apart from messages because the redeem row needs the granted items, not just the
        // fact that a message came.
        QKEventDispatcher::RegisterCommonEvent("SDK_USE_CDK_SUC", [this](const std::any& d) {
            redeemed.push_back(std::any_cast<std::vector<ItemInfo>>(d));
        });
        // The handshake: both requests go out, and the answer to them sets isChnResult during
        // settle.
        mgrSdk::getBaseChannelInfo();
        mgrSdk::setVersion();
        settle();
        ASSERT_TRUE(mgrSdk::isChnResult);
        // What the handshake produced is dropped, so a test counts only the replies and messages
        // it caused.
        replies.clear();
        messages.clear();
    }
    // Past the SDK's 0.1 s reply flush, with the game's bus pumped.
    void settle() {
        // With steps of 1/60 s, 8 frames are about 0.133 s, just past the flush. Fewer than 6
        // would check before the reply is out.
        frames(8);
        // Pumped after the frames, since some replies queue their message for the next pump
        // instead of sending it at once.
        QKEventDispatcher::Update();
    }
    // Looks for three signs in the log: a reply that could not be parsed, a command that failed
    // while running, and a command the channel does not support. Text and level must both match.
    void noChannelFaults() {
        EXPECT_FALSE(logs.contains("解析[", kestle::LogLevel::Error));
        EXPECT_FALSE(logs.contains("执行cmd:", kestle::LogLevel::Error));
        EXPECT_FALSE(logs.contains(QKSDK::Base::QKSdkManager::NOT_SUPPORTED_MSG, kestle::LogLevel::Warning));
    }
};

// The rows share one running game and build on each other, so their order matters. The shortcut
// state is asked before and after the install, and sharing a video fails until the 3 s recording
// has been made.
TEST_F(DemoChannelEndToEnd, EveryGameCommandIsAnsweredAsTheGameReadsIt) {
    startGame();
    // The check gets the fixture as a parameter because the lambdas in the table capture nothing.
    struct Row {
        const char* what;
        std::function<void()> send;
        std::function<void(DemoChannelEndToEnd&)> check;
    };
    const Row rows[] = {
        {"rewarded ad", [] { mgrAdv::dispatchAdv("ad_video", "revive"); },
         [](DemoChannelEndToEnd& t) { EXPECT_EQ(t.messages, std::vector<std::string>{"ADV_SHOW_SUC"}); }},
        {"close ad", [] { mgrAdv::closeAdv("ad_video"); },
         [](DemoChannelEndToEnd& t) {
             auto r = t.repliesTo("/c/closeAdvResult");
             // A failed ASSERT leaves only this lambda; the loop still runs the rows that follow.
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0]["code"], 1);
             EXPECT_TRUE(r[0]["advId"].is_string());
         }},
        {"redeem code", [] { mgrSdk::sendCDK("GIFT-1"); },
         [](DemoChannelEndToEnd& t) {
             ASSERT_EQ(t.redeemed.size(), 1u);
             ASSERT_EQ(t.redeemed[0].size(), 1u);
             EXPECT_EQ(t.redeemed[0][0].itemId, "2");
             // The initial 0 plus the 1000 granted by the demo channel.
             EXPECT_EQ(mItem::Inst->getItemAmount("2", true), 1000);
         }},
        {"shortcut state before install", [] { mgrSdk::getShortcutState(""); },
         [](DemoChannelEndToEnd& t) {
             EXPECT_EQ(t.messages, std::vector<std::string>{"SDK_GET_SHORTCUT_STATE_SUC"});
             EXPECT_TRUE(db::cop_db::isSupportInstallShortcut);
         }},
        {"install shortcut", [] { mgrSdk::installShortcut("desk"); },
         [](DemoChannelEndToEnd& t) {
             EXPECT_EQ(t.messages, std::vector<std::string>{"SDK_INSTALL_SHORTCUT_SUC"});
             EXPECT_TRUE(mgrSdk::isInstallShortcut());
         }},
        {"shortcut state after install", [] { mgrSdk::getShortcutState(""); },
         [](DemoChannelEndToEnd&) { EXPECT_FALSE(db::cop_db::isSupportInstallShortcut); }},
        {"share", [] { mgrSdk::share("s"); },
         [](DemoChannelEndToEnd& t) { EXPECT_EQ(t.messages, std::vector<std::string>{"SDK_SHARE_SUC"}); }},
        {"follow, then its state", [] { mgrSdk::followOfficialAccount(""); },
         [](DemoChannelEndToEnd& t) {
             t.settle(); // the follow reply asks for the state; its answer comes one flush later
             EXPECT_EQ(t.toasts, std::vector<std::string>{"谢谢关注"});
             EXPECT_EQ(t.messages, std::vector<std::string>{"MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED"});
         }},
        {"video share without a recording",
         [] {
             // Ten seconds satisfies the game's own length check, so the request is sent and the
             // failure comes from the channel, which has no recording.
             mgrVideoRecorder::lastRecordVideoTime = 10;
             mgrSdk::shareVideo("v", "tag");
         },
         [](DemoChannelEndToEnd& t) {
             EXPECT_EQ(t.messages, std::vector<std::string>{"SDK_VIDEO_SHARE_FAIL"});
             EXPECT_EQ(t.repliesTo("/c/shareGameVideoResult")[0]["code"], 0);
         }},
        {"recording shorter than 3 s",
         [] {
             mgrSdk::recordGameVideo("start", 300);
             // One millisecond short of the limit: the start is answered with code 1 and the stop
             // with code 0.
             kestle::Clock::advance(std::chrono::milliseconds(2999));
             mgrSdk::recordGameVideo("stop", 300);
         },
         [](DemoChannelEndToEnd& t) {
             auto r = t.repliesTo("/c/recorderGameVideoResult");
             // Start and stop each get a reply, in that order, so r[1] belongs to the stop.
             ASSERT_EQ(r.size(), 2u);
             EXPECT_EQ(SdkStruct::fromJson<SdkStruct::R_recorderGameVideoResult>(r[0]).code, 1);
             EXPECT_EQ(SdkStruct::fromJson<SdkStruct::R_recorderGameVideoResult>(r[1]).code, 0);
         }},
        {"recording of 3 s",
         [] {
             mgrSdk::recordGameVideo("start", 300);
             kestle::Clock::advance(std::chrono::milliseconds(3000));
             mgrSdk::recordGameVideo("stop", 300);
         },
         [](DemoChannelEndToEnd& t) {
             // Index 1 is the reply to the stop. At exactly 3000 ms it carries code 4 instead of
             // 0, so the limit itself counts as long enough.
             EXPECT_EQ(SdkStruct::fromJson<SdkStruct::R_recorderGameVideoResult>(t.repliesTo("/c/recorderGameVideoResult")[1]).code, 4);
         }},
        {"video share after a recording", [] { mgrSdk::shareVideo("v", "tag"); },
         [](DemoChannelEndToEnd& t) { EXPECT_EQ(t.messages, std::vector<std::string>{"SDK_VIDEO_SHARE_SUC"}); }},
        {"vibration", [] { mgrSdk::vibrate("short"); },
         [](DemoChannelEndToEnd& t) {
             auto r = t.repliesTo("/c/phoneVibrateResult");
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0]["code"], 1);
             // The row passes only "short"; the intensity is filled in by the sender and comes
             // back in the reply.
             EXPECT_EQ(r[0]["intensity"], "light");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Emptied before each row, so a check sees only what its own command caused and can
        // compare whole lists.
        replies.clear();
        messages.clear();
        toasts.clear();
        row.send();
        settle();
        row.check(*this);
    }
    noChannelFaults();
}

// The channel answers with code 1, yet the number of stored statistics must be the same as before
// the command.
TEST_F(DemoChannelEndToEnd, StatisticsAreAcknowledgedButNotQueued) {
    startGame();
    const int before = QKSDK::Statis::QKStatisStorage::cacheNum();
    // Sent straight through SdkBridge, so the result does not depend on when the game's statistics
    // code would send something.
    SdkBridge::sendToSdk(GameStatistics::CMD_POST_TALLISOR, Json::array({"commonEvent", "90000", "1"}));
    settle();
    auto r = repliesTo("/c/postTallisorResult");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["code"], 1);
    EXPECT_EQ(QKSDK::Statis::QKStatisStorage::cacheNum(), before);
}

TEST_F(DemoChannelEndToEnd, DebugModeAdRoadGoesThroughTheDialog) {
    // With this setting an ad request opens a dialog and gets no result until one of its buttons
    // is pressed.
    startGame({{"i_debug_mode", 1}});
    mgrAdv::dispatchAdv("ad_video", "a");
    settle();
    EXPECT_TRUE(messages.empty()); // waiting for the person testing
    ASSERT_TRUE(QKUiDriver::PressButton("失败"));
    settle();
    EXPECT_EQ(messages, std::vector<std::string>{"ADV_SHOW_FAIL"});
    // On this road the failure reaches the game without a reward reply, so the message is what has
    // to be checked.
    EXPECT_TRUE(repliesTo("/c/rewardAdvResult").empty());

    // The first answer is dropped, so the list compared below holds only the result of the second
    // ad.
    messages.clear();
    mgrAdv::dispatchAdv("ad_video", "b");
    settle();
    ASSERT_TRUE(QKUiDriver::PressButton("成功"));
    settle();
    EXPECT_EQ(messages, std::vector<std::string>{"ADV_SHOW_SUC"});
    noChannelFaults();
}

TEST_F(DemoChannelEndToEnd, ClearingDataAlsoClearsTheSaveRecordInMemory) {
    startGame();
    bool ok = false;
    FileRecord::init([&](bool r) { ok = r; });
    // The flag is read right after init without running a frame, so the callback must have come
    // before init returned.
    ASSERT_TRUE(ok);
    FileRecord::setData("mgrGame", "{\"money\":1}");
    frames(40); // written
    // The save must really be on disk first; otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(QKSDK::Tools::QKStorageManager::readFileSync(FileRecord::RECORD_FILE_NAME)->find("money") !=
                std::string::npos);
    ASSERT_TRUE(QKSDK::Tools::QKStorageManager::clearData());
    // The copy in memory has to go as well. If it stayed, a later write would bring the cleared
    // save back.
    EXPECT_FALSE(FileRecord::getData("mgrGame").has_value());
    frames(40); // the next ticks do not write the old save back
    // A file that no longer exists reads as empty text and counts as cleared too.
    auto text = QKSDK::Tools::QKStorageManager::readFileSync(FileRecord::RECORD_FILE_NAME).value_or("");
    EXPECT_EQ(text.find("money"), std::string::npos);
    EXPECT_TRUE(QKUiDriver::IsShown(QKSDK::Modules::QKModuleDemo::QKModuleDemo::CLEAR_CONTENT));
}

} // namespace

namespace {

// The desktop build's own SDK configuration names the demo channel, so the start-up
// handshake is answered by it.
TEST_F(DemoChannelEndToEnd, TheBuiltInConfigurationStartsWithTheDemoChannel) {
    // The authored file, with only the remote configuration switched off (no network).
    auto authored = QKSDK::Tools::QKTools::ReadAllText(std::string(HOLE_SOURCE_DIR) + "/assets/Resources/cConfig.json");
    ASSERT_TRUE(authored);
    Json config = Json::parse(*authored);
    config["s_common_close_cop"] = true;
    // startGame is not used, because its configure call names the demo module itself; here the
    // name has to come from the authored file.
    writeLocalConfig(config);
    SdkBridge::init();
    // Records and forwards replies as startGame does. Only mgrSdk is added below, as the handshake
    // needs neither the bag nor the ads.
    QKSDK::Reflecter::QKSdkMiddleware::respone([this](const std::string& s) {
        replies.push_back(s);
        if (SdkBridge::Inst) SdkBridge::Inst->cs2kestle(s);
    });
    kestle::GameObject::create("Main")->addComponent<mgrSdk>();
    frames(1);
    mgrSdk::getBaseChannelInfo();
    mgrSdk::setVersion();
    settle();
    // Guards the front() call below, which is undefined on an empty list.
    ASSERT_FALSE(loadedModules().empty());
    EXPECT_EQ(loadedModules().front(), "QKModuleDemo");
    EXPECT_TRUE(logs.contains("设置存档module:QKModuleDemo"));
    ASSERT_TRUE(mgrSdk::isChnResult);
    EXPECT_EQ(mgrSdk::h5_channel, "demo");
    auto info = repliesTo("/c/channelInfoResult");
    // Exactly one answer: the start-up must not ask for, or receive, the channel information
    // twice.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0]["appName"], "demo");
    EXPECT_TRUE(logs.contains("/c/channelInfoResult"));
    // Launch rewards are on in the built-in configuration: the demo asks once.
    EXPECT_TRUE(QKUiDriver::IsShown("模拟是否返回发奖"));
}

} // namespace
